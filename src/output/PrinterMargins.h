#pragma once
// The printer's unprintable strips and printable width, in inches rounded to
// two decimals, as the label job hands them to the report; measured on the
// sheet the printer is set to.

#include "core/Length.h"

class QPrinter;

namespace stelvan {

struct PrinterMargins {
  double left = 0, top = 0, right = 0, bottom = 0;
  double printableWidth = 0;
};

PrinterMargins measurePrinterMargins(const QPrinter& printer);

// Sets the printer's paper to a sheet of this size, upright.
void useSheet(QPrinter& printer, Length width, Length height);

}  // namespace stelvan
