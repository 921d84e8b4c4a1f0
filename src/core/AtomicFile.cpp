#include "core/AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace stelvan {

bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& writer) {
  const QFileInfo target(path);
  if (target.exists() && !target.isWritable()) return false;
  // A device or a pipe is never replaced by a file of ours.
  if (target.exists() && !target.isFile()) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  bool ok = false;
  try {
    ok = writer(file);
  } catch (...) {
    file.cancelWriting();
    throw;
  }
  if (!ok) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool writeFileAtomically(const QString& path, const QByteArray& content) {
  return writeFileAtomically(path, [&content](QIODevice& out) { return out.write(content) == content.size(); });
}

}  // namespace stelvan
