#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

class QFileDevice;
class QLockFile;
class QSaveFile;

namespace stelvan {

// Replaces a file's content in one step: the writer fills a temporary file in
// the same folder, which is renamed over the target only when the writer
// succeeded. A failure at any point leaves the previous file as it was.
// A target that exists but may not be written is left alone (false).
//
// A symbolic link in place of the target is never followed where someone else
// could have planted it: in a folder others may write to, or for a file whose
// links are refused (the recall journal, the user's stocks). Writing through it
// would replace whatever file it points to.
enum class Links { FollowedInPrivateFolders, Refused };
bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& writer);
bool writeFileAtomically(const QString& path, const QByteArray& content);
// Whether such a replacement may be made: the file, when it is there, and its folder (or the nearest that
// exists, where the rest would be made) may be written, the file is not marked read-only, and it is none of
// the application's shipped files.
bool mayReplaceFile(const QString& path);
// The same, saying why not (in words for the user) when the file could not be written; empty when it was.
QString replaceFileContent(const QString& path, const QByteArray& content,
                           Links links = Links::FollowedInPrivateFolders);

// The same for a file filled bit by bit: the target is replaced only by commit(); a writer destroyed
// before that leaves it as it was.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const QString& path, Links links = Links::FollowedInPrivateFolders);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool isOpen() const;
  // Where to write; only while isOpen().
  QIODevice& device();
  bool commit();
  // Why the file could not be opened, written or put in place, in words for the user; empty when nothing
  // failed so far.
  QString errorString() const;

 private:
  std::unique_ptr<QSaveFile> file_;
  QString error_;
};

// Held while a file others share (another process here, or another workstation through a shared folder) is
// read, changed and written back, so two writers at once never lose each other's work. The lock is a file
// beside it ("NAME.lock"), waited for a few seconds; a lock left by a process that died is taken over.
class SharedFileLock {
 public:
  explicit SharedFileLock(const QString& file);
  ~SharedFileLock();
  SharedFileLock(const SharedFileLock&) = delete;
  SharedFileLock& operator=(const SharedFileLock&) = delete;
  bool held() const;
  // Why it is not held, in words for the user.
  QString errorString() const;

 private:
  std::unique_ptr<QLockFile> lock_;
  QString error_;
};

// Writes the bytes whole, or says why not as the system said it (empty when all were written). A file's
// device keeps no reason when the disk took part of a block before it filled, and would say "Unknown error".
QString writeWhole(QIODevice& device, const char* data, qint64 length);
inline QString writeWhole(QIODevice& device, const QByteArray& bytes) {
  return writeWhole(device, bytes.constData(), bytes.size());
}
// The same for the bytes a file still holds in its buffer.
QString flushWhole(QFileDevice& file);

// Passes writes on to another device and remembers the first that fell short, and why: a PDF engine
// writing into it does not look, so whoever finishes the file asks here.
class CheckedDevice final : public QIODevice {
 public:
  explicit CheckedDevice(QIODevice& inner);
  bool allWritten() const { return allWritten_; }
  const QString& whyNot() const { return whyNot_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 length) override;

 private:
  QIODevice& inner_;
  bool allWritten_ = true;
  QString whyNot_;
};

}  // namespace stelvan
