#include "core/FileRead.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct FileReadText {
  Q_DECLARE_TR_FUNCTIONS(FileRead)
};
}  // namespace
namespace {

Failure unreadable(const QString& path, const QString& why) {
  Failure f;
  f.reason = path + QStringLiteral(": ") + why;
  f.file = path;
  return f;
}

QString kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return FileReadText::tr("a folder");
  if (S_ISFIFO(mode)) return FileReadText::tr("a pipe");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileReadText::tr("a device");
  if (S_ISSOCK(mode)) return FileReadText::tr("a socket");
  return FileReadText::tr("not a regular file");
}

}  // namespace

Result<QByteArray> readRegularFile(const QString& path, qint64 most) {
  const QByteArray name = QFile::encodeName(path);
  // Opened without waiting, so a pipe with no writer cannot hold the program; what was opened is
  // then looked at, so nothing swapped in between the look and the read is read.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return unreadable(path, QString::fromLocal8Bit(std::strerror(errno)));
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return unreadable(path, file.errorString());
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) return unreadable(path, QString::fromLocal8Bit(std::strerror(errno)));
  if (!S_ISREG(info.st_mode))
    return unreadable(path, FileReadText::tr("it is %1, not a file").arg(kindOf(info.st_mode)));
  const QLocale locale;
  auto tooLarge = [&] {
    return unreadable(
        path,
        FileReadText::tr("it is larger than %1 bytes, far more than such a file holds").arg(locale.toString(most)));
  };
  if (info.st_size > most) return tooLarge();
  // The size is checked again while reading: the file may grow after it was looked at.
  QByteArray bytes = file.read(most + 1);
  if (bytes.size() > most) return tooLarge();
  if (file.error() != QFileDevice::NoError) return unreadable(path, file.errorString());
  return bytes;
}

}  // namespace stelvan
