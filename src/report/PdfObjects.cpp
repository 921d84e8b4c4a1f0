#include "report/PdfObjects.h"

#include <QIODevice>

#include <libdeflate.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

namespace stelvan {
namespace {

// libdeflate's fastest level that still finds matches: label pages are runs of the same few operators.
constexpr int kDeflateLevel = 1;

struct CompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// One compressor a thread: it holds a few hundred kilobytes of tables, made once.
libdeflate_compressor& compressor() {
  thread_local std::unique_ptr<libdeflate_compressor, CompressorFree> made(libdeflate_alloc_compressor(kDeflateLevel));
  return *made;
}

}  // namespace

PdfObjects::PdfObjects(QIODevice& out) : out_(out) {
  // The binary comment tells a program reading the file that it is not text.
  write("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

void PdfObjects::write(QByteArrayView bytes) {
  // Nothing is asked of the device for nothing: some take a write of no bytes for a failed one.
  if (failed_ || bytes.isEmpty()) return;
  if (out_.write(bytes.data(), bytes.size()) != bytes.size())
    failed_ = true;
  else
    written_ += bytes.size();
}

int PdfObjects::reserve() {
  offsets_.push_back(-1);
  return static_cast<int>(offsets_.size());
}

void PdfObjects::object(int number, QByteArrayView body) {
  offsets_[static_cast<size_t>(number - 1)] = written_;
  write(QByteArray::number(number) + " 0 obj\n");
  write(body);
  write("\nendobj\n");
}

void PdfObjects::stream(int number, QByteArrayView entries, QByteArrayView data) {
  libdeflate_compressor& c = compressor();
  compressed_.resize(static_cast<qsizetype>(libdeflate_zlib_compress_bound(&c, static_cast<size_t>(data.size()))));
  const size_t length = libdeflate_zlib_compress(&c, data.data(), static_cast<size_t>(data.size()), compressed_.data(),
                                                 static_cast<size_t>(compressed_.size()));
  offsets_[static_cast<size_t>(number - 1)] = written_;
  write(QByteArray::number(number) + " 0 obj\n<< ");
  write(entries);
  write(" /Filter /FlateDecode /Length " + QByteArray::number(static_cast<qulonglong>(length)) + " >>\nstream\n");
  write(QByteArrayView(compressed_.constData(), static_cast<qsizetype>(length)));
  write("\nendstream\nendobj\n");
}

Outcome PdfObjects::finish(int catalog, int info) {
  const qint64 table = written_;
  QByteArray xref = "xref\n0 " + QByteArray::number(offsets_.size() + 1) + "\n0000000000 65535 f \n";
  for (const qint64 offset : offsets_) {
    // An object reserved and never written is a free entry: a reader finds no dangling offset.
    if (offset < 0)
      xref += "0000000000 65535 f \n";
    else
      xref += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  }
  write(xref);
  QByteArray trailer =
      "trailer\n<< /Size " + QByteArray::number(offsets_.size() + 1) + " /Root " + QByteArray::number(catalog) + " 0 R";
  if (info > 0) trailer += " /Info " + QByteArray::number(info) + " 0 R";
  trailer += " >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
  write(trailer);
  if (failed_) return Failure::because(QStringLiteral("The PDF could not be written: %1").arg(out_.errorString()));
  return {};
}

QByteArray PdfObjects::textString(const QString& text) {
  QByteArray bytes;
  bool ascii = true;
  for (const QChar c : text)
    if (c.unicode() > 0x7e || c.unicode() < 0x20) ascii = false;
  if (ascii) {
    bytes = text.toLatin1();
  } else {
    bytes = "\xFE\xFF";
    for (const QChar c : text) {
      bytes += static_cast<char>(c.unicode() >> 8);
      bytes += static_cast<char>(c.unicode() & 0xff);
    }
  }
  QByteArray literal = "(";
  for (const char b : bytes) {
    if (b == '(' || b == ')' || b == '\\') literal += '\\';
    if (b == '\r') {
      literal += "\\r";
      continue;
    }
    literal += b;
  }
  return literal + ')';
}

char* PdfObjects::writeNumber(char* to, double value, int decimals) {
  static constexpr double kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  // Whole numbers are most of a page's: a barcode's modules, a glyph's advance in font units.
  if (value > -1e12 && value < 1e12) {
    if (const auto whole = static_cast<long long>(value); static_cast<double>(whole) == value)
      return std::to_chars(to, to + kLongestNumber, whole).ptr;
  }
  decimals = std::clamp(decimals, 0, 6);
  const long long scaled = std::llround(value * kScales[decimals]);
  if (scaled == 0) {
    *to++ = '0';
    return to;
  }
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, scaled < 0 ? -scaled : scaled).ptr;
  std::ptrdiff_t count = end - digits;
  // Trailing zeros of the fraction go, then the point when nothing follows it.
  int fraction = decimals;
  while (fraction > 0 && count > 1 && digits[count - 1] == '0') {
    --count;
    --fraction;
  }
  if (scaled < 0) *to++ = '-';
  const std::ptrdiff_t whole = count - fraction;
  if (whole <= 0) {
    *to++ = '0';
    if (fraction > 0) {
      *to++ = '.';
      to = std::fill_n(to, -whole, '0');
      to = std::copy_n(digits, count, to);
    }
    return to;
  }
  to = std::copy_n(digits, whole, to);
  if (fraction > 0) {
    *to++ = '.';
    to = std::copy_n(digits + whole, fraction, to);
  }
  return to;
}

void PdfObjects::appendNumber(QByteArray& out, double value, int decimals) {
  char text[kLongestNumber];
  out.append(text, writeNumber(text, value, decimals) - text);
}

QByteArray PdfObjects::number(double value, int decimals) {
  QByteArray out;
  appendNumber(out, value, decimals);
  return out;
}

}  // namespace stelvan
