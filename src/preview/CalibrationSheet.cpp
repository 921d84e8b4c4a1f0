/*
 * Draws a stock's calibration sheet with a QPainter and sends it to a printer or a PDF file.
 * paintCalibrationSheet does all the drawing in device pixels from a given dpi.
 * printCalibrationSheet opens a painter on a paged device and passes that device's dpi.
 * writeCalibrationPdf sets up a 1200 dpi PDF page of the paper's size with no margins and sends
 * its bytes through a checked file that is committed only at the end.
 */
#include "preview/CalibrationSheet.h"

#include "core/AtomicFile.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct CalibrationSheetText {
  // Gives tr() the translation context CalibrationSheet for the texts below.
  Q_DECLARE_TR_FUNCTIONS(CalibrationSheet)
};
}  // namespace

namespace {

constexpr double kMillimetresPerInch = 25.4;

}  // namespace

void paintCalibrationSheet(QPainter& painter, const CalibrationSheet& sheet, double dpi) {
  const LabelGeometry& g = sheet.geometry;
  const PrinterCalibration& c = sheet.calibration;
  // px turns a Length into device pixels and mm turns millimetres into them: at 1200 dpi, 25.4 mm
  // is 1200 pixels.
  auto px = [dpi](Length l) { return l.toInches() * dpi; };
  auto mm = [dpi](double millimetres) { return millimetres / kMillimetresPerInch * dpi; };
  // save and restore leave the caller's pen, brush, font and hints as they were.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Lines are at least one pixel wide, or else 1/300 inch, which is 4 pixels at 1200 dpi.
  const double hairline = std::max(1.0, dpi / 300);

  // Each label where the stock puts it, moved as the printer's calibration moves every label.
  painter.setPen(QPen(Qt::black, hairline));
  painter.setBrush(Qt::NoBrush);
  for (int row = 0; row < g.down; ++row)
    for (int column = 0; column < g.across; ++column) {
      // Only each label's top-left corner passes through the calibration; its width and height are
      // the stock's.
      const Length x = c.placeX(g.sideMargin + g.acrossPitch * column);
      const Length y = c.placeY(g.topMargin + g.downPitch * row);
      const QRectF label(px(x), px(y), px(g.width), px(g.height));
      painter.drawRect(label);
      const QPointF centre = label.center();
      // Each arm of the cross is 4 mm, or a quarter of the label's smaller side if that is less: a
      // 20 × 10 mm label gets 2.5 mm arms.
      const double arm = std::min({mm(4), label.width() / 4, label.height() / 4});
      painter.drawLine(QPointF(centre.x() - arm, centre.y()), QPointF(centre.x() + arm, centre.y()));
      painter.drawLine(QPointF(centre.x(), centre.y() - arm), QPointF(centre.x(), centre.y() + arm));
    }

  // Millimetres from the paper's edges, numbered every centimetre.
  QFont small(QStringLiteral("Liberation Sans"));
  small.setPointSizeF(5.5);
  painter.setFont(small);
  const double across = sheet.paper.width.toInches() * kMillimetresPerInch;
  const double down = sheet.paper.height.toInches() * kMillimetresPerInch;
  // Ticks are 4 mm long at each centimetre, 2.5 mm at each half centimetre and 1.5 mm elsewhere.
  auto tick = [&](int n) { return mm(n % 10 == 0 ? 4 : n % 5 == 0 ? 2.5 : 1.5); };
  // Stops short of the far edge: on 210 mm paper the last tick is at 209 mm and the last number is
  // 200.
  for (int n = 1; n < across; ++n) {
    painter.drawLine(QPointF(mm(n), 0), QPointF(mm(n), tick(n)));
    if (n % 10 == 0) painter.drawText(QPointF(mm(n) + mm(0.5), mm(6.5)), QString::number(n));
  }
  for (int n = 1; n < down; ++n) {
    painter.drawLine(QPointF(0, mm(n)), QPointF(tick(n), mm(n)));
    if (n % 10 == 0) painter.drawText(QPointF(mm(5), mm(n) - mm(0.5)), QString::number(n));
  }

  // What the sheet is and how to read it, at the foot of the paper.
  QFont caption(QStringLiteral("Liberation Sans"));
  caption.setPointSizeF(7);
  painter.setFont(caption);
  const QString text =
      CalibrationSheetText::tr(
          "Calibration sheet: %1.  Print on plain paper, lay it on a sheet of labels and hold both to the "
          "light. If the crosses land 1 mm right of the labels' centres, move the labels by -1 mm "
          "across; 1 mm low, by -1 mm down.  Now: %2 mm across, %3 mm down, scale %4 × %5.")
          .arg(sheet.stock.simplified())
          .arg(QLocale().toString(c.offsetXmm, 'f', 1))
          .arg(QLocale().toString(c.offsetYmm, 'f', 1))
          .arg(QLocale().toString(c.scaleX, 'f', 4))
          .arg(QLocale().toString(c.scaleY, 'f', 4));
  // The caption box keeps 12 mm clear at each side and runs from 11 mm to 3 mm above the bottom
  // edge; it is filled white so no outline or tick crosses the text.
  const QRectF foot(mm(12), px(sheet.paper.height) - mm(11), px(sheet.paper.width) - mm(24), mm(8));
  painter.fillRect(foot, Qt::white);
  painter.drawText(foot, Qt::AlignCenter | Qt::TextWordWrap, text);
  painter.restore();
}

bool printCalibrationSheet(QPagedPaintDevice& device, const CalibrationSheet& sheet) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  // One dpi serves both axes, taken from the device's horizontal resolution.
  paintCalibrationSheet(painter, sheet, device.logicalDpiX());
  return painter.end();
}

Outcome writeCalibrationPdf(const CalibrationSheet& sheet, const QString& file) {
  auto cannot = [&file](const QString& why) {
    Failure f;
    f.reason = CalibrationSheetText::tr("Cannot write %1: %2").arg(file, why);
    f.file = file;
    return f;
  };
  AtomicFileWriter out(file);
  if (!out.isOpen()) return cannot(out.errorString());
  // Every write is checked: a full disk leaves the earlier sheet, never a stump of this one.
  CheckedDevice checked(out.device());
  bool drawn = false;
  {
    QPdfWriter pdf(&checked);
    pdf.setCreator(QStringLiteral("Stelvan"));
    pdf.setTitle(CalibrationSheetText::tr("Calibration sheet"));
    pdf.setResolution(1200);
    pdf.setPageLayout(
        QPageLayout(QPageSize(QSizeF(sheet.paper.width.toPoints(), sheet.paper.height.toPoints()), QPageSize::Point),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    drawn = printCalibrationSheet(pdf, sheet);
  }
  // A write error is reported first, with the system's reason; a drawing failure is reported only
  // when every byte went through.
  if (!checked.allWritten()) return cannot(checked.whyNot());
  if (!drawn) return cannot(CalibrationSheetText::tr("the sheet could not be drawn"));
  if (!out.commit()) return cannot(out.errorString());
  // No Failure means the sheet was drawn, written and committed.
  return std::nullopt;
}

}  // namespace stelvan
