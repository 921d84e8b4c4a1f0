#pragma once
// Writes a QTextDocument as RTF that Word, WordPad and LibreOffice open with
// the same text and formatting. Each paragraph ends with CR LF and "\par "
// at the start of the next source line.

#include <QByteArray>
#include <QColor>
#include <QString>

#include <vector>

class QTextCharFormat;
class QTextDocument;

namespace stelvan {

QByteArray writeRtf(const QTextDocument& document);

// Several documents in one RTF file (the labels of an export): their fonts and colours share the file's
// tables, which are known once every body has been written.
class RtfComposer {
 public:
  enum class Tables { AsTables, AsTabs };
  RtfComposer();
  ~RtfComposer();

  int fontIndex(const QString& family);
  void noteColors(const QTextCharFormat& format);
  // The document's paragraphs, each opened by "\pard" and paragraphStart (a frame's position, say) and
  // ended by its mark. Tables in a frame can only be flattened: their cells then stand a tab apart.
  QByteArray body(const QTextDocument& document, const QByteArray& paragraphStart = {},
                  Tables tables = Tables::AsTables);
  // "{\rtf1" and the font and colour tables; the file is the header, the bodies and a closing brace.
  QByteArray header() const;

 private:
  std::vector<QString> fonts_;
  std::vector<QColor> colors_{QColor()};  // entry 0: the automatic colour
};

}  // namespace stelvan
