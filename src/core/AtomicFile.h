#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

class QSaveFile;

namespace stelvan {

// Replaces a file's content in one step: the writer fills a temporary file in
// the same folder, which is renamed over the target only when the writer
// succeeded. A failure at any point leaves the previous file as it was.
// A target that exists but may not be written is left alone (false).
bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& writer);
bool writeFileAtomically(const QString& path, const QByteArray& content);
// The same, saying why not (in words for the user) when the file could not be written; empty when it was.
QString replaceFileContent(const QString& path, const QByteArray& content);

// The same for a file filled bit by bit: the target is replaced only by commit(); a writer destroyed
// before that leaves it as it was.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const QString& path);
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
