#pragma once
// Where the next label goes on a sheet a job left partly used, so the next
// job on that stock can carry on from there.

#include "report/ReportEngine.h"

#include <optional>

namespace stelvan {

struct SheetSpot {
  int row = 1;     // from 1
  int column = 1;  // from 1
  friend bool operator==(const SheetSpot&, const SheetSpot&) = default;
};

// The first free label after the last one the job printed; none when the job's last sheet is full
// or nothing was printed.
std::optional<SheetSpot> nextFreeLabel(const ReportDocument& doc);
// The same from the sheet's layout and the job's last page.
std::optional<SheetSpot> nextFreeLabel(const ReportDocument& layout, const ReportPage& lastPage);

}  // namespace stelvan
