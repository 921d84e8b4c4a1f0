#include "output/FileWriter.h"
#include "report/BarcodeText.h"
#include "richtext/RtfReader.h"

#include <QTextDocument>

#include <vector>

namespace stelvan {
namespace {

QString pt(Length l) { return QString::number(l.toPoints(), 'f', 2) + QStringLiteral("pt"); }

QString htmlEscape(const QString& s) { return s.toHtmlEscaped(); }

// A rich label as HTML: the body of what the rich-text document writes, its fonts and alignment kept.
// A rich label as a block placed by `place`, in the label's own default font and size: the document's body
// style (where those are) goes onto the block, so the browser's 12 pt never stands in for them.
QString richHtml(const QByteArray& rtf, const QString& place) {
  QTextDocument doc;
  doc.setDocumentMargin(0);
  readRtf(rtf, doc);
  QString html = doc.toHtml();
  // A template's barcode, as inline SVG where its field stood.
  const std::vector<BarcodeMarker> markers = barcodeMarkers(html);
  for (auto m = markers.rbegin(); m != markers.rend(); ++m) {
    const auto symbol = encodeBarcode(m->kind, m->data);
    html.replace(m->at, m->length, symbol ? barcodeSvg(**symbol, inlineBarcodePlace(**symbol)) : QString());
  }
  const qsizetype open = html.indexOf(QStringLiteral("<body"));
  const qsizetype start = open < 0 ? -1 : html.indexOf(QLatin1Char('>'), open);
  const qsizetype end = html.lastIndexOf(QStringLiteral("</body>"));
  if (start < 0 || end < start)
    return QStringLiteral("<div class=\"rich\" style=\"%1\">").arg(place) + htmlEscape(doc.toPlainText()) +
           QStringLiteral("</div>");
  QString bodyStyle;
  const QString tag = html.mid(open, start - open);
  if (const qsizetype at = tag.indexOf(QStringLiteral("style=\"")); at >= 0) {
    const qsizetype from = at + 7;
    bodyStyle = tag.mid(from, tag.indexOf(QLatin1Char('"'), from) - from);
  }
  return QStringLiteral("<div class=\"rich\" style=\"%1%2\">").arg(place, bodyStyle) +
         html.mid(start + 1, end - start - 1) + QStringLiteral("</div>");
}

QString fontStyles(const std::vector<FontSpec>& fonts, size_t from) {
  QString h;
  for (size_t i = from; i < fonts.size(); ++i) {
    const FontSpec& f = fonts[i];
    h += QStringLiteral(".f%1{font-family:'%2';font-size:%3pt;font-weight:%4;font-style:%5;text-decoration:%6}\n")
             .arg(i)
             .arg(QString(f.name).remove(QLatin1Char('\'')).remove(QLatin1Char('<')))
             .arg(f.points)
             .arg(f.bold ? QStringLiteral("bold") : QStringLiteral("normal"))
             .arg(f.italic ? QStringLiteral("italic") : QStringLiteral("normal"))
             .arg(f.underline   ? QStringLiteral("underline")
                  : f.strikeout ? QStringLiteral("line-through")
                                : QStringLiteral("none"));
  }
  return h;
}

// A label's barcode as inline SVG, where the label has it.
QString barcodeHtml(const ReportItem& item) {
  if (!item.barcode) return {};
  const auto pt = [](Length l) { return QString::number(l.toPoints(), 'f', 2) + QStringLiteral("pt"); };
  return QStringLiteral("<div style=\"position:absolute;left:%1;top:%2;line-height:0\">")
             .arg(pt(item.barcodePlace.left), pt(item.barcodePlace.top)) +
         barcodeSvg(*item.barcode, item.barcodePlace) + QStringLiteral("</div>");
}

class HtmlWriter final : public FileWriter {
 public:
  explicit HtmlWriter(const QString& file) : FileWriter(file) {}
  bool begin(const ReportDocument& layout) override {
    QString h = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>Labels</title>\n<style>\n");
    h += QStringLiteral("body{margin:0;background:#888}\n");
    h += QStringLiteral(
             ".page{position:relative;overflow:hidden;background:#fff;margin:12pt auto;width:%1;height:%2;"
             "page-break-after:always;break-after:page}\n")
             .arg(pt(layout.pageWidth), pt(layout.pageHeight));
    h += QStringLiteral(
        ".cell{position:absolute;overflow:hidden}\n.text{position:absolute;white-space:pre;line-height:1.15;"
        "margin:0}\n");
    // Printed, a sheet is a page of the stock's own size with nothing added around it.
    h += QStringLiteral("@page{size:%1 %2;margin:0}\n").arg(pt(layout.pageWidth), pt(layout.pageHeight));
    h += QStringLiteral("@media print{body{background:none}.page{margin:0}}\n");
    h += fontStyles(layout.fonts, 0);
    fonts_ = layout.fonts.size();
    h += QStringLiteral("</style>\n</head>\n<body>\n");
    return put(h);
  }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    QString h;
    // A font first met on this page is styled before the page uses it.
    if (layout.fonts.size() > fonts_) {
      h += QStringLiteral("<style>\n") + fontStyles(layout.fonts, fonts_) + QStringLiteral("</style>\n");
      fonts_ = layout.fonts.size();
    }
    h += QStringLiteral("<div class=\"page\" id=\"page%1\">\n").arg(index + 1);
    for (const ReportItem& item : page.items) {
      h += QStringLiteral("<div class=\"cell\" style=\"left:%1;top:%2;width:%3;height:%4\">")
               .arg(pt(item.cellX), pt(item.cellY), pt(item.cellWidth), pt(item.cellHeight));
      // The newline after the tag is the one a parser drops, so a label's own first line, blank or not, stays.
      h += QStringLiteral("<pre class=\"text f%1\" style=\"left:%2;top:%3;width:%4;height:%5\">\n")
               .arg(item.font)
               .arg(pt(item.textX - item.cellX), pt(item.textY - item.cellY), pt(item.textWidth), pt(item.textHeight));
      if (const QByteArray rtf = item.isRtf ? richTextOf(item) : QByteArray(); !rtf.isEmpty())
        h += QStringLiteral("</pre>") +
             richHtml(rtf, QStringLiteral("position:absolute;left:%1;top:%2;width:%3;")
                               .arg(pt(item.textX - item.cellX), pt(item.textY - item.cellY), pt(item.textWidth))) +
             QStringLiteral("</div>\n");
      else
        h += htmlEscape(item.text) + QStringLiteral("</pre>") + barcodeHtml(item) + QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</div>\n");
    return put(h);
  }
  Outcome finish() override {
    put(QStringLiteral("</body>\n</html>\n"));
    return commit();
  }

 private:
  size_t fonts_ = 0;
};

}  // namespace

std::unique_ptr<PageWriter> htmlWriter(const QString& file) { return std::make_unique<HtmlWriter>(file); }

}  // namespace stelvan
