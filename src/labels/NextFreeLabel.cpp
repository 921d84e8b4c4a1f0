/*
 * Finds the grid slot after the last page's last item, as a 1-based row and column, or nothing
 * once the sheet is full or the page is empty.
 */
#include "labels/NextFreeLabel.h"

namespace stelvan {

std::optional<SheetSpot> nextFreeLabel(const ReportDocument& doc) {
  if (doc.pages.empty()) return std::nullopt;
  return nextFreeLabel(doc, doc.pages.back());
}

std::optional<SheetSpot> nextFreeLabel(const ReportDocument& layout, const ReportPage& lastPage) {
  if (lastPage.items.empty() || layout.columns < 1) return std::nullopt;
  const ReportItem& last = lastPage.items.back();
  // The item's row and column count from 0: with 3 columns, row 1 and column 2 give 6, which
  // becomes row 3, column 1.
  const int next = last.row * layout.columns + last.column + 1;
  if (next >= layout.rowsPerPage * layout.columns) return std::nullopt;
  return SheetSpot{next / layout.columns + 1, next % layout.columns + 1};
}

}  // namespace stelvan
