#include "grid/GridTools.h"

#include "core/AtomicFile.h"
#include "core/Failure.h"
#include "core/FileRead.h"
#include "core/UserFolders.h"
#include "grid/RecordGrid.h"

#include <QFileInfo>

namespace stelvan {

bool loadDefaultLayout(RecordGrid& grid, const QString& factoryFile, const QString& workingFile,
                       const QSqlDatabase& db) {
  const Result<QByteArray> factory = readRegularFile(factoryFile, kMostSettingsBytes);
  if (!factory) return false;
  if (!grid.loadLayoutFile(factoryFile, db.isValid() ? db : QSqlDatabase()).ok()) return false;
  UserFolders::makeFolders(QFileInfo(workingFile).absolutePath());
  if (const QString why = replaceFileContent(workingFile, *factory); !why.isEmpty())
    qCWarning(lcStelvan, "the standard layout was not written to %s: %s", qPrintable(workingFile), qPrintable(why));
  return true;
}

void selectAllRows(RecordGrid& grid) { grid.selectAllRows(); }

void clearRowSelection(RecordGrid& grid) { grid.clearRowSelection(); }

}  // namespace stelvan
