/*
 * Writes a run's composed or paragraph labels straight into a PdfDocument, one page as each comes.
 * begin refuses any other label form, page checks each item against the run's form before drawing
 * it, and draw puts each label where PagePainter places it: glyph runs, filled rectangles, clip
 * and barcode bars. A failure is kept, refuses every later page, and is what finish gives back in
 * place of the document's own result.
 */
#include "report/PdfLabelPages.h"

#include "report/Barcode.h"
#include "richtext/RichLines.h"

#include <QSizeF>

namespace stelvan {

PdfLabelPages::PdfLabelPages(QIODevice& out, const QString& title) : pdf_(out, title) {}

bool PdfLabelPages::writes(const ReportDocument& layout) {
  return layout.labelForm == LabelForm::Composed || layout.labelForm == LabelForm::Paragraphs;
}

bool PdfLabelPages::begin(const ReportDocument& layout) {
  if (writes(layout)) return true;
  failure_ = Failure::because(QStringLiteral("the labels are not of a kind the PDF writer draws"));
  return false;
}

bool PdfLabelPages::page(const ReportDocument& layout, int, const ReportPage& page) {
  // Once a failure is kept, no later page is drawn.
  if (failure_) return false;
  PdfContent content(layout.pageHeight.toPoints());
  for (const ReportItem& item : page.items) {
    // Rich items must come exactly in a Paragraphs run, and each one needs its laid-out lines.
    if (item.isRtf != (layout.labelForm == LabelForm::Paragraphs) || (item.isRtf && !item.lines)) {
      failure_ = Failure::because(QStringLiteral("a label came that is not of the run's kind"));
      return false;
    }
    draw(content, layout, item);
  }
  // No clip is left open when the page's content is handed on.
  content.unclip();
  pdf_.addPage(content, QSizeF(layout.pageWidth.toPoints(), layout.pageHeight.toPoints()));
  return true;
}

void PdfLabelPages::draw(PdfContent& content, const ReportDocument& layout, const ReportItem& item) {
  // Placed as the painter places it on a device of 72 dots an inch: its dots are the page's points.
  constexpr double kPointsPerInch = 72;
  const PlacedLabel label = labels_.place(layout, item, kPointsPerInch);
  // Each label sets or clears its own clip, so one label's clip never carries over to the next.
  if (label.clipped)
    content.clip(label.clip);
  else
    content.unclip();
  if (label.paragraphs) {
    // Text whose format names no colour is in the painter's pen's: black.
    const std::vector<RichMark> marks = label.paragraphs->marks(label.fineBox, Qt::black);
    // Rectangles one after another in one colour are filled as one shape, so that no seam shows where they
    // touch.
    QList<QRectF> rects;
    QColor rectsColour;
    const auto fillRects = [&] {
      if (rects.isEmpty()) return;
      content.setFill(rectsColour);
      content.fillRects(rects);
      rects.clear();
    };
    for (const RichMark& mark : marks) {
      // A mark with no glyphs is a rectangle: a background or a line.
      if (mark.glyphs.glyphIndexes().isEmpty()) {
        if (mark.colour != rectsColour) fillRects();
        rectsColour = mark.colour;
        rects.append(QRectF(label.origin + mark.rect.topLeft() * label.scale, mark.rect.size() * label.scale));
        continue;
      }
      // Pending rectangles are filled before the text, keeping the marks' order on the page.
      fillRects();
      content.setFill(mark.colour);
      content.glyphRun(pdf_, mark.glyphs, label.origin, label.scale, mark.text);
    }
    fillRects();
    // The fill goes back to black for what the page draws next.
    content.setFill(Qt::black);
    return;
  }
  for (const QGlyphRun& run : label.runs) content.glyphRun(pdf_, run, label.origin, label.scale, item.text);
  QList<QRectF> decorations;
  for (const QRectF& line : label.decorations)
    decorations.append(QRectF(label.origin + line.topLeft() * label.scale, line.size() * label.scale));
  content.fillRects(decorations);
  if (item.barcode) {
    // Bars are in points, set off from the cell's corner by the barcode's place.
    const BarcodeBars bars = barcodeBars(*item.barcode, item.barcodePlace, kPointsPerInch);
    content.fillRects(
        bars.rects,
        QPointF((item.cellX + item.barcodePlace.left).toPoints(), (item.cellY + item.barcodePlace.top).toPoints()),
        bars.module, bars.down);
  }
}

// The first failure kept wins over the document's own result.
Outcome PdfLabelPages::finish() {
  if (failure_) return *failure_;
  return pdf_.finish();
}

}  // namespace stelvan
