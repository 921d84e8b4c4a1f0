#include "labels/NextFreeLabel.h"

namespace stelvan {

std::optional<SheetSpot> nextFreeLabel(const ReportDocument& doc) {
  if (doc.pages.empty() || doc.pages.back().items.empty() || doc.columns < 1) return std::nullopt;
  const ReportItem& last = doc.pages.back().items.back();
  const int next = last.row * doc.columns + last.column + 1;
  if (next >= doc.rowsPerPage * doc.columns) return std::nullopt;
  return SheetSpot{next / doc.columns + 1, next % doc.columns + 1};
}

}  // namespace stelvan
