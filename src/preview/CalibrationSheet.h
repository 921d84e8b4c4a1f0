#pragma once
// The calibration sheet of a stock: every label's outline with a cross at its
// centre, and a millimetre scale along the top and left edges. Printed on
// plain paper and held over a sheet of labels against the light, it shows how
// far the printer moves what it prints.

#include "core/Failure.h"
#include "labels/LabelCatalogue.h"
#include "report/Calibration.h"

#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace stelvan {

struct CalibrationSheet {
  LabelGeometry geometry;
  PaperSize paper;
  QString stock;                   // the stock's list line, printed as the sheet's title
  PrinterCalibration calibration;  // applied to the outlines and crosses; the scales stay on the paper's edges
};

// dpi is the device's dots per inch, origin the paper's top-left corner.
void paintCalibrationSheet(QPainter& painter, const CalibrationSheet& sheet, double dpi);
// On a device set to the sheet's paper, full page; false when it could not be started.
bool printCalibrationSheet(QPagedPaintDevice& device, const CalibrationSheet& sheet);
// Nothing when the PDF was written; otherwise why not, naming the file.
Outcome writeCalibrationPdf(const CalibrationSheet& sheet, const QString& file);

}  // namespace stelvan
