#include "core/AtomicFile.h"

#include "core/UserFolders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct AtomicFileText {
  Q_DECLARE_TR_FUNCTIONS(AtomicFile)
};

// Why a write or flush that fell short failed: the system's own word, taken at the call, where it gave one.
QString whyNotWritten(const QIODevice& device, int systemError) {
  if (systemError != 0) return QString::fromLocal8Bit(std::strerror(systemError));
  return device.errorString();
}
}  // namespace

AtomicFileWriter::AtomicFileWriter(const QString& path, Links links) {
  const QFileInfo target(path);
  if (target.isSymLink()) {
    const QFile::Permissions folder = QFile::permissions(target.absolutePath());
    const bool othersWrite = folder & (QFile::WriteGroup | QFile::WriteOther);
    if (links == Links::Refused || othersWrite) {
      error_ = othersWrite
                   ? AtomicFileText::tr("it is a symbolic link in a folder others can write to, which is not followed")
                   : AtomicFileText::tr("it is a symbolic link, which is not followed");
      return;
    }
  }
  // A device, a pipe or a folder is never replaced by a file of ours.
  if (target.exists() && !target.isFile()) {
    error_ =
        target.isDir() ? AtomicFileText::tr("a folder of that name is there") : AtomicFileText::tr("it is not a file");
    return;
  }
  if (target.exists() && !target.isWritable()) {
    error_ = AtomicFileText::tr("the file is read-only");
    return;
  }
  if (!QFileInfo(target.absolutePath()).isDir()) {
    error_ = AtomicFileText::tr("the folder %1 does not exist").arg(target.absolutePath());
    return;
  }
  auto file = std::make_unique<QSaveFile>(path);
  if (!file->open(QIODevice::WriteOnly)) {
    error_ = file->errorString();
    return;
  }
  // In a folder only its owner may enter, a file is the owner's alone too: the new file is closed to others
  // before a byte is in it, whatever the one it replaces allowed.
  if (UserFolders::isPrivateFolder(target.absolutePath()) &&
      !file->setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)) {
    error_ = file->errorString();
    file->cancelWriting();
    return;
  }
  file_ = std::move(file);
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
  errno = 0;
  const bool written = file_->flush() && ::fsync(file_->handle()) == 0;
  if (!written) {
    error_ = whyNotWritten(*file_, errno);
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

SharedFileLock::SharedFileLock(const QString& file)
    : lock_(std::make_unique<QLockFile>(file + QStringLiteral(".lock"))) {
  // Another writer holds it for the moment its change takes; a much longer wait is a writer that hangs.
  constexpr int kWaitMs = 10000;
  if (lock_->tryLock(kWaitMs)) return;
  switch (lock_->error()) {
    case QLockFile::LockFailedError:
      error_ = AtomicFileText::tr("another program is changing it; try again in a moment");
      break;
    case QLockFile::PermissionError:
      error_ = AtomicFileText::tr("its lock file %1 cannot be made in that folder").arg(file + QStringLiteral(".lock"));
      break;
    default:
      error_ = AtomicFileText::tr("its lock file %1 cannot be made").arg(file + QStringLiteral(".lock"));
      break;
  }
  lock_.reset();
}

SharedFileLock::~SharedFileLock() = default;

bool SharedFileLock::held() const { return lock_ != nullptr; }

QString SharedFileLock::errorString() const { return error_; }

CheckedDevice::CheckedDevice(QIODevice& inner) : inner_(inner) { open(QIODevice::WriteOnly); }

qint64 CheckedDevice::writeData(const char* data, qint64 length) {
  if (!allWritten_) return length;
  whyNot_ = writeWhole(inner_, data, length);
  allWritten_ = whyNot_.isEmpty();
  return length;  // the writer goes on; the file is refused once it ends
}

QString writeWhole(QIODevice& device, const char* data, qint64 length) {
  errno = 0;
  if (device.write(data, length) == length) return {};
  const QString why = whyNotWritten(device, errno);
  // A device that says nothing at all still failed.
  return why.isEmpty() ? AtomicFileText::tr("it cannot be written") : why;
}

QString flushWhole(QFileDevice& file) {
  errno = 0;
  if (file.flush()) return {};
  return whyNotWritten(file, errno);
}

bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& writer) {
  AtomicFileWriter file(path);
  if (!file.isOpen()) return false;
  // A writer that throws leaves the target as it was: the writer's destructor discards the new file.
  if (!writer(file.device())) return false;
  return file.commit();
}

QString replaceFileContent(const QString& path, const QByteArray& content, Links links) {
  AtomicFileWriter file(path, links);
  QString why = file.isOpen() ? writeWhole(file.device(), content) : QString();
  if (file.isOpen() && why.isEmpty() && file.commit()) return {};
  if (why.isEmpty()) why = file.errorString();
  return why.isEmpty() ? AtomicFileText::tr("it cannot be written") : why;
}

bool mayReplaceFile(const QString& path) {
  const QFileInfo info(path);
  // A file nobody may write is read-only for the administrator too, though the system would let them.
  constexpr QFile::Permissions kAnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  if (info.exists() && !(info.isFile() && info.isWritable() && (info.permissions() & kAnyWrite))) return false;
  QFileInfo folder(info.absolutePath());
  while (!folder.exists() && !folder.isRoot()) folder = QFileInfo(folder.absolutePath());
  return folder.isDir() && folder.isWritable() && !UserFolders::isShippedApplicationData(path);
}

bool writeFileAtomically(const QString& path, const QByteArray& content) {
  return replaceFileContent(path, content).isEmpty();
}

}  // namespace stelvan
