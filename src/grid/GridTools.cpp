/*
 * loadDefaultLayout loads the factory layout into the grid and then saves it as the working copy;
 * the selection helpers forward to the grid.
 */
#include "grid/GridTools.h"

#include "core/Failure.h"
#include "core/UserFolders.h"
#include "grid/RecordGrid.h"

#include <QFileInfo>

namespace stelvan {

bool loadDefaultLayout(RecordGrid& grid, const QString& factoryFile, const QString& workingFile,
                       const QSqlDatabase& db) {
  // An invalid db is replaced by a default QSqlDatabase, and a failed load returns before any
  // folder or file is touched.
  if (!grid.loadLayoutFile(factoryFile, db.isValid() ? db : QSqlDatabase()).ok()) return false;
  UserFolders::makeFolders(QFileInfo(workingFile).absolutePath());
  // A failed write is only logged; the result stays true.
  if (!grid.saveLayoutFile(workingFile))
    qCWarning(lcStelvan, "the standard layout was not written to %s", qPrintable(workingFile));
  return true;
}

void selectAllRows(RecordGrid& grid) { grid.selectAllRows(); }

void clearRowSelection(RecordGrid& grid) { grid.clearRowSelection(); }

}  // namespace stelvan
