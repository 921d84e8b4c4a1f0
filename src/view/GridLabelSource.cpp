/*
 * Answers the label report's questions from the record grid's counts, its tick set and its ticked
 * keys.
 */
#include "view/GridLabelSource.h"

#include "grid/RecordGrid.h"

namespace stelvan {

int GridLabelSource::recordCount() const { return grid_.recordCount(); }
int GridLabelSource::selectedCount() const { return grid_.selectedCount(); }
bool GridLabelSource::wholeList() const { return grid_.wholeListSelected(); }
bool GridLabelSource::leftOut(qint64 key) const { return grid_.ticks().unticked().contains(key); }
int GridLabelSource::selectedRecord(int index) const { return index; }

QString GridLabelSource::keyAt(int row, const QString&) {
  const std::optional<qint64> key = grid_.tickedKey(row);
  // A row with no ticked key gives an empty string. The field argument is not used.
  return key ? QString::number(*key) : QString();
}

}  // namespace stelvan
