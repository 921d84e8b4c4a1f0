/*
 * Restores a grid's layout from a copy of the shipped defaults file, and passes row selection
 * straight through to the grid.
 */
#include "layouts/GridTools.h"

#include "components/RecordGrid.h"
#include "util/Tools.h"

namespace stelvan {

bool LoadDefaultLayout(RecordGrid& grid, const QString& appPath, const QString& file, const QSqlDatabase& db) {
  try {
    Tools::CopyFileList(appPath + QStringLiteral("/defaults/"), appPath + QStringLiteral("/etc/"), file);
  } catch (const ToolsError&) {
    return false;
  }
  // An invalid connection reaches the grid as a default-constructed QSqlDatabase.
  return !grid.LoadLayoutFile(appPath + QStringLiteral("/etc/") + file, db.isValid() ? db : QSqlDatabase());
}

void SelectAllRows(RecordGrid& grid) { grid.SelectAllRows(); }

void ClearRowSelection(RecordGrid& grid) { grid.ClearRowSelection(); }

}  // namespace stelvan
