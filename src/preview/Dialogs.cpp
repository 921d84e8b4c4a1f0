/*
 * Keeps a print dialog's page range in order. Each setter stores its value and pushes the other
 * three just far enough to keep the order. showPrinter hands the range to the user interface and
 * reads back the pages chosen, leaving Min and Max as they were.
 */
#include "preview/Dialogs.h"

#include "core/UserInterface.h"

#include <algorithm>

namespace stelvan {

namespace {
// Any value below 1 becomes 0 (so -3 gives 0), and 1 and up stay as they are.
int floorAtZero(int v) { return v < 1 ? 0 : v; }
}  // namespace

void PrintRange::setMin(int v) {
  min_ = floorAtZero(v);
  from_ = std::max(from_, min_);
  to_ = std::max(to_, min_);
  max_ = std::max(max_, min_);
}

void PrintRange::setFromPage(int v) {
  from_ = floorAtZero(v);
  to_ = std::max(to_, from_);
  max_ = std::max(max_, from_);
  min_ = std::min(min_, from_);
}

void PrintRange::setToPage(int v) {
  to_ = floorAtZero(v);
  max_ = std::max(max_, to_);
  // With from 5, to 8 and max 10, setting to 3 also pulls from down to 3, while min and max stay.
  from_ = std::min(from_, to_);
  min_ = std::min(min_, to_);
}

void PrintRange::setMax(int v) {
  max_ = floorAtZero(v);
  to_ = std::min(to_, max_);
  from_ = std::min(from_, max_);
  min_ = std::min(min_, max_);
}

bool PrintRange::showPrinter(UserInterface& ui, QPrinter& printer) {
  PageRange range{min_, max_, from_, to_};
  if (!ui.choosePrinter(printer, range)) return false;
  // "All" comes back as no range at all (0 to 0): every page from Min to Max.
  const bool all = range.fromPage < 1 && range.toPage < 1;
  from_ = all ? min_ : range.fromPage;
  to_ = all ? max_ : range.toPage;
  return true;
}

}  // namespace stelvan
