#include "core/AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace stelvan {

AtomicFileWriter::AtomicFileWriter(const QString& path) {
  const QFileInfo target(path);
  // A device, a pipe or a folder is never replaced by a file of ours.
  if (target.exists() && !target.isFile()) {
    error_ = target.isDir() ? QStringLiteral("a folder of that name is there") : QStringLiteral("it is not a file");
    return;
  }
  if (target.exists() && !target.isWritable()) {
    error_ = QStringLiteral("the file is read-only");
    return;
  }
  if (!QFileInfo(target.absolutePath()).isDir()) {
    error_ = QStringLiteral("the folder %1 does not exist").arg(target.absolutePath());
    return;
  }
  auto file = std::make_unique<QSaveFile>(path);
  if (file->open(QIODevice::WriteOnly))
    file_ = std::move(file);
  else
    error_ = file->errorString();
}

AtomicFileWriter::~AtomicFileWriter() {
  if (file_) file_->cancelWriting();
}

bool AtomicFileWriter::isOpen() const { return file_ != nullptr; }

QIODevice& AtomicFileWriter::device() { return *file_; }

bool AtomicFileWriter::commit() {
  if (!file_) return false;
  // The save file does not look at what its last buffered write did when it is put in place: on a full disk
  // that would replace a good file with a cut one and call it done. Every byte is written and on the disk
  // before the new file takes the old one's place, or the old one stays.
  const bool written = file_->flush() && ::fsync(file_->handle()) == 0;
  if (!written) {
    const int systemError = errno;
    error_ = file_->error() != QFileDevice::NoError ? file_->errorString()
                                                    : QString::fromLocal8Bit(std::strerror(systemError));
    file_->cancelWriting();
    file_.reset();
    return false;
  }
  const bool done = file_->commit();
  if (!done && error_.isEmpty()) error_ = file_->errorString();
  file_.reset();
  return done;
}

QString AtomicFileWriter::errorString() const {
  if (!error_.isEmpty() || !file_ || file_->error() == QFileDevice::NoError) return error_;
  return file_->errorString();
}

CheckedDevice::CheckedDevice(QIODevice& inner) : inner_(inner) { open(QIODevice::WriteOnly); }

qint64 CheckedDevice::writeData(const char* data, qint64 length) {
  if (!allWritten_) return length;
  if (inner_.write(data, length) != length) {
    allWritten_ = false;
    whyNot_ = inner_.errorString();
  }
  return length;  // the writer goes on; the file is refused once it ends
}

bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& writer) {
  AtomicFileWriter file(path);
  if (!file.isOpen()) return false;
  // A writer that throws leaves the target as it was: the writer's destructor discards the new file.
  if (!writer(file.device())) return false;
  return file.commit();
}

QString replaceFileContent(const QString& path, const QByteArray& content) {
  AtomicFileWriter file(path);
  if (file.isOpen() && file.device().write(content) == content.size() && file.commit()) return {};
  const QString why = file.errorString();
  return why.isEmpty() ? QStringLiteral("it cannot be written") : why;
}

bool writeFileAtomically(const QString& path, const QByteArray& content) {
  return replaceFileContent(path, content).isEmpty();
}

}  // namespace stelvan
