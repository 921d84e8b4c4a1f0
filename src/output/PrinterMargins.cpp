#include "output/PrinterMargins.h"

#include <QPageSize>
#include <QPrinter>

#include <cmath>

namespace stelvan {
namespace {
double inches2(double points) { return std::round(points / 72.0 * 100.0) / 100.0; }
}  // namespace

PrinterMargins measurePrinterMargins(const QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  const QRectF paper = layout.fullRectPoints();
  // A platform that reports no margins gives a printable area of the whole sheet.
  const QRectF printable = layout.paintRectPoints();
  PrinterMargins g;
  g.left = inches2(printable.left() - paper.left());
  g.top = inches2(printable.top() - paper.top());
  g.printableWidth = inches2(printable.width());
  // The strips on the far sides are what the rounded parts leave of the sheet, so the three add up to it exactly.
  g.right = paper.width() / 72.0 - g.printableWidth - g.left;
  g.bottom = inches2(paper.height() - printable.height() - (printable.top() - paper.top()));
  return g;
}

void useSheet(QPrinter& printer, Length width, Length height) {
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setPageSize(QPageSize(QSizeF(width.toPoints(), height.toPoints()), QPageSize::Point));
}

}  // namespace stelvan
