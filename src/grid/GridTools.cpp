#include "grid/GridTools.h"

#include "core/Tools.h"
#include "grid/RecordGrid.h"

namespace stelvan {

bool loadDefaultLayout(RecordGrid& grid, const QString& appPath, const QString& file, const QSqlDatabase& db) {
  try {
    Tools::copyFileList(appPath + QStringLiteral("/defaults/"), appPath + QStringLiteral("/etc/"), file);
  } catch (const ToolsError&) {
    return false;
  }
  return grid.loadLayoutFile(appPath + QStringLiteral("/etc/") + file, db.isValid() ? db : QSqlDatabase()).ok();
}

void selectAllRows(RecordGrid& grid) { grid.selectAllRows(); }

void clearRowSelection(RecordGrid& grid) { grid.clearRowSelection(); }

}  // namespace stelvan
