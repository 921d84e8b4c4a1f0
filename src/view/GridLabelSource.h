#pragma once
// A record grid as the label report sees it: the ticked rows, in the order
// they were ticked, and the record number behind each.

#include "labels/LabelSource.h"

namespace stelvan {

class RecordGrid;

class GridLabelSource final : public LabelSource {
 public:
  explicit GridLabelSource(RecordGrid& grid) : grid_(grid) {}
  int recordCount() const override;
  int selectedCount() const override;
  bool wholeList() const override;
  int selectedRecord(int index) const override;
  // Positions the grid's record set on the row, as a bookmark would, and reads the field there.
  QString keyAt(int row, const QString& field) override;

 private:
  RecordGrid& grid_;
};

}  // namespace stelvan
