#pragma once
// A record grid as the label report sees it: the ticked records, in the
// order they were ticked, and the record number of each.

#include "labels/LabelSource.h"

namespace stelvan {

class RecordGrid;

class GridLabelSource final : public LabelSource {
 public:
  explicit GridLabelSource(RecordGrid& grid) : grid_(grid) {}
  int recordCount() const override;
  int selectedCount() const override;
  bool wholeList() const override;
  bool leftOut(qint64 key) const override;
  // The ticked records are named by their place among the ticked; their keys are the grid's.
  int selectedRecord(int index) const override;
  QString keyAt(int row, const QString& field) override;

 private:
  RecordGrid& grid_;
};

}  // namespace stelvan
