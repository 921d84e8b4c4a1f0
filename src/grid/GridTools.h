#pragma once
// Layout and selection routines shared by the three record grids.

#include <QSqlDatabase>
#include <QString>

namespace stelvan {

class RecordGrid;

// Copies the factory layout over the working copy (a read-only one too) and
// loads it; false when any step failed, the grid keeping what it showed.
bool loadDefaultLayout(RecordGrid& grid, const QString& appPath, const QString& file, const QSqlDatabase& db);
void selectAllRows(RecordGrid& grid);
void clearRowSelection(RecordGrid& grid);

}  // namespace stelvan
