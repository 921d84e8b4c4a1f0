#pragma once
// The printer's unprintable strips and printable width, in inches rounded to
// two decimals, as the label job hands them to the report.

class QPrinter;

namespace stelvan {

struct PrinterGeometry {
  double left = 0, top = 0, right = 0, bottom = 0;
  double printableWidth = 0;
};

PrinterGeometry GetPrinterInfo(const QPrinter& printer);

}  // namespace stelvan
