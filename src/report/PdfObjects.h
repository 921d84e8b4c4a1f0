#pragma once
// A PDF file written object by object as a run's pages come, never held whole: each object goes out as it
// is made, with only its place in the file kept for the cross-reference table the file ends with. Streams
// are compressed at a low level: a page of labels is small text, and at the default level compressing it
// costs more than everything else a page takes.

#include "core/Failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

class QIODevice;

namespace stelvan {

class PdfObjects {
 public:
  // Writes the file's header at once; the device stays the caller's.
  explicit PdfObjects(QIODevice& out);
  PdfObjects(const PdfObjects&) = delete;
  PdfObjects& operator=(const PdfObjects&) = delete;

  // A number for an object written later: objects name one another before all of them are written.
  int reserve();
  // The object numbered, its body as it stands ("<< /Type /Page ... >>").
  void object(int number, QByteArrayView body);
  // A stream object: its dictionary's entries besides /Length and /Filter, then its data, compressed.
  void stream(int number, QByteArrayView entries, QByteArrayView data);
  // The cross-reference table and trailer; the catalog's and the information dictionary's numbers (0 for
  // none). Whether every byte reached the device.
  Outcome finish(int catalog, int info);

  // The bytes written so far.
  qint64 size() const { return written_; }

  // A text as a PDF string literal, with its parentheses: text strings (the information dictionary's) as
  // UTF-16 with a byte order mark where they are not plain ASCII.
  static QByteArray textString(const QString& text);
  // A real number as PDF writes one: at most `decimals` places, no exponent, no trailing zeros.
  static QByteArray number(double value, int decimals = 3);
  // The same, added to the end of `out`: a page's thousands of numbers are written without a text each.
  static void appendNumber(QByteArray& out, double value, int decimals = 3);
  // The same into a buffer of at least kLongestNumber characters, returning the end of what it wrote.
  static constexpr int kLongestNumber = 48;
  static char* writeNumber(char* to, double value, int decimals = 3);

 private:
  void write(QByteArrayView bytes);

  QIODevice& out_;
  qint64 written_ = 0;
  bool failed_ = false;
  std::vector<qint64> offsets_;  // of each object by its number less one; -1 while not written
  QByteArray compressed_;        // reused from stream to stream
};

}  // namespace stelvan
