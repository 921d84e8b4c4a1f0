#include "core/AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace stelvan {

AtomicFileWriter::AtomicFileWriter(const QString& path) {
  const QFileInfo target(path);
  if (target.exists() && !target.isWritable()) return;
  // A device or a pipe is never replaced by a file of ours.
  if (target.exists() && !target.isFile()) return;
  auto file = std::make_unique<QSaveFile>(path);
  if (file->open(QIODevice::WriteOnly)) file_ = std::move(file);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (file_) file_->cancelWriting();
}

bool AtomicFileWriter::isOpen() const { return file_ != nullptr; }

QIODevice& AtomicFileWriter::device() { return *file_; }

bool AtomicFileWriter::commit() {
  if (!file_) return false;
  const bool done = file_->commit();
  file_.reset();
  return done;
}

bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& writer) {
  AtomicFileWriter file(path);
  if (!file.isOpen()) return false;
  // A writer that throws leaves the target as it was: the writer's destructor discards the new file.
  if (!writer(file.device())) return false;
  return file.commit();
}

bool writeFileAtomically(const QString& path, const QByteArray& content) {
  return writeFileAtomically(path, [&content](QIODevice& out) { return out.write(content) == content.size(); });
}

}  // namespace stelvan
