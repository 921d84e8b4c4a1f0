#include "output/FileWriter.h"
#include "report/BarcodeText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QTemporaryFile>
#include <QTextDocument>

namespace stelvan {
namespace {

QString rtfText(const QString& s) {
  QString out;
  for (const QChar ch : s) {
    const ushort u = ch.unicode();
    if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')) {
      out += QLatin1Char('\\');
      out += ch;
    } else if (ch == QLatin1Char('\n')) {
      out += QStringLiteral("\\line ");
    } else if (u < 0x80) {
      out += ch;
    } else {
      // Unicode with a plain fallback for readers that lack it.
      out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
    }
  }
  return out;
}

qint64 tw(Length l) { return qRound64(l.toTwips()); }

// The font table heads the file but a later page may bring a font, so the pages are written to a
// temporary file first and follow the header when the run ends. A rich label keeps its fonts, sizes,
// styles, colours and alignment; its paragraphs share its frame.
class RtfWriter final : public FileWriter {
 public:
  explicit RtfWriter(const QString& file) : FileWriter(file) {}
  bool begin(const ReportDocument& layout) override {
    pageWidth_ = layout.pageWidth;
    pageHeight_ = layout.pageHeight;
    for (const FontSpec& f : layout.fonts) tables_.fontIndex(f.name);
    return body_.open();
  }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    QByteArray r;
    // A section per sheet: every word processor starts a section on a page of its own, where a page break
    // between frames placed from the paper's edge is passed over by some.
    if (index > 0) r += "\\sect\\sectd\\sbkpage\n";
    for (const ReportItem& item : page.items) {
      const FontSpec& f = layout.fonts[static_cast<size_t>(item.font)];
      // The text box, kept inside its cell, as a frame placed from the paper's edge.
      const Length right = std::min(item.textX + item.textWidth, item.cellX + item.cellWidth);
      const Length bottom = std::min(item.textY + item.textHeight, item.cellY + item.cellHeight);
      const QByteArray frame = "\\pvpg\\phpg\\posx" + QByteArray::number(tw(item.textX)) + "\\posy" +
                               QByteArray::number(tw(item.textY)) + "\\absw" +
                               QByteArray::number(tw(right - item.textX)) + "\\absh-" +
                               QByteArray::number(tw(bottom - item.textY));
      if (const QByteArray rtf = item.isRtf ? richTextOf(item) : QByteArray(); !rtf.isEmpty()) {
        QTextDocument label;
        readRtf(rtf, label);
        BarcodeText::dropMarkers(label);  // an RTF label holds no barcode
        r += "{" + tables_.body(label, frame, RtfComposer::Tables::AsTabs) + "}\n";
        continue;
      }
      r += "{\\pard\\plain" + frame + "\\f" + QByteArray::number(tables_.fontIndex(f.name)) + "\\fs" +
           QByteArray::number(qRound(f.points * 2)) + (f.bold ? "\\b" : "") + (f.italic ? "\\i" : "") +
           (f.underline ? "\\ul" : "") + (f.strikeout ? "\\strike" : "") + " ";
      r += rtfText(item.text).toLatin1() + "\\par}\n";
    }
    // A body cut short would be put in place as if whole: the file is refused at its end instead.
    if (written_ && !(whyNot_ = writeWhole(body_, r)).isEmpty()) written_ = false;
    return written_;
  }
  Outcome finish() override {
    QByteArray r = tables_.header();
    r += "\\paperw" + QByteArray::number(tw(pageWidth_)) + "\\paperh" + QByteArray::number(tw(pageHeight_)) +
         "\\margl0\\margr0\\margt0\\margb0\n";
    // The body's last bytes reach its disk before it is read back, or the file says why not.
    if (written_ && body_.isOpen() && !(whyNot_ = flushWhole(body_)).isEmpty()) written_ = false;
    if (written_ && (!body_.isOpen() || !body_.seek(0))) {
      written_ = false;
      whyNot_ = body_.errorString();
    }
    put(r);
    while (written_ && !body_.atEnd()) {
      const QByteArray chunk = body_.read(1 << 16);
      if (chunk.isEmpty()) written_ = false;
      put(chunk);
    }
    put(QByteArrayLiteral("}\n"));
    return commit();
  }

 private:
  QTemporaryFile body_;
  Length pageWidth_, pageHeight_;
  RtfComposer tables_;
};

}  // namespace

std::unique_ptr<PageWriter> rtfWriter(const QString& file) { return std::make_unique<RtfWriter>(file); }

}  // namespace stelvan
