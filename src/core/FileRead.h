#pragma once
// Reading a file that someone else may have put there: only a regular file is
// read, and only up to a size its kind of content can sensibly have. A device,
// a pipe or a folder named by mistake is refused at once instead of being read
// until memory runs out or waiting for a writer that never comes.

#include "core/Failure.h"

#include <QByteArray>
#include <QString>

namespace stelvan {

// Files a label template, a settings file or a registry file can sensibly be.
inline constexpr qint64 kMostTemplateBytes = 16 * 1024 * 1024;
inline constexpr qint64 kMostSettingsBytes = 16 * 1024 * 1024;

// The file's bytes, or why not (naming the file): missing, unreadable, not a regular file, or larger than
// `most` bytes.
Result<QByteArray> readRegularFile(const QString& path, qint64 most);

}  // namespace stelvan
