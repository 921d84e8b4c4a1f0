#include "view/GridLabelSource.h"

#include "grid/RecordGrid.h"

namespace stelvan {

int GridLabelSource::recordCount() const { return grid_.recordCount(); }
int GridLabelSource::selectedCount() const { return grid_.selectedCount(); }
bool GridLabelSource::wholeList() const { return grid_.wholeListSelected(); }
int GridLabelSource::selectedRecord(int index) const { return grid_.selectedRecord(index); }

QString GridLabelSource::keyAt(int row, const QString& field) {
  grid_.recordset().setBookmark(row);
  return grid_.fieldText(row, field);
}

}  // namespace stelvan
