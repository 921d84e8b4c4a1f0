#include "report/PdfLabelPages.h"

#include "report/Barcode.h"

#include <QSizeF>

namespace stelvan {

PdfLabelPages::PdfLabelPages(QIODevice& out, const QString& title) : pdf_(out, title) {}

bool PdfLabelPages::writes(const ReportDocument& layout) { return layout.labelForm == LabelForm::Composed; }

bool PdfLabelPages::begin(const ReportDocument& layout) {
  if (writes(layout)) return true;
  failure_ = Failure::because(QStringLiteral("the labels are not of a kind the PDF writer draws"));
  return false;
}

bool PdfLabelPages::page(const ReportDocument& layout, int, const ReportPage& page) {
  if (failure_) return false;
  PdfContent content(layout.pageHeight.toPoints());
  for (const ReportItem& item : page.items) {
    if (item.isRtf) {
      failure_ = Failure::because(QStringLiteral("a rich label came among composed ones"));
      return false;
    }
    draw(content, layout, item);
  }
  content.unclip();
  pdf_.addPage(content, QSizeF(layout.pageWidth.toPoints(), layout.pageHeight.toPoints()));
  return true;
}

void PdfLabelPages::draw(PdfContent& content, const ReportDocument& layout, const ReportItem& item) {
  // Placed as the painter places it on a device of 72 dots an inch: its dots are the page's points.
  constexpr double kPointsPerInch = 72;
  const PlacedLabel label = labels_.place(layout, item, kPointsPerInch);
  if (label.clipped)
    content.clip(label.clip);
  else
    content.unclip();
  for (const QGlyphRun& run : label.runs) content.glyphRun(pdf_, run, label.origin, label.scale, item.text);
  QList<QRectF> decorations;
  for (const QRectF& line : label.decorations)
    decorations.append(QRectF(label.origin + line.topLeft() * label.scale, line.size() * label.scale));
  content.fillRects(decorations);
  if (item.barcode) {
    const BarcodeBars bars = barcodeBars(*item.barcode, item.barcodePlace, kPointsPerInch);
    content.fillRects(
        bars.rects,
        QPointF((item.cellX + item.barcodePlace.left).toPoints(), (item.cellY + item.barcodePlace.top).toPoints()),
        bars.module, bars.down);
  }
}

Outcome PdfLabelPages::finish() {
  if (failure_) return *failure_;
  return pdf_.finish();
}

}  // namespace stelvan
