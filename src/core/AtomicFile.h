#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace stelvan {

// Replaces a file's content in one step: the writer fills a temporary file in
// the same folder, which is renamed over the target only when the writer
// succeeded. A failure at any point leaves the previous file as it was.
// A target that exists but may not be written is left alone (false).
bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& writer);
bool writeFileAtomically(const QString& path, const QByteArray& content);

}  // namespace stelvan
