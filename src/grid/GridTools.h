#pragma once
// Layout and selection routines shared by the three record grids.

#include <QSqlDatabase>
#include <QString>

namespace stelvan {

class RecordGrid;

// Loads the factory layout and writes it as the working copy at workingFile; false when it could not be
// loaded, the grid keeping what it showed. A working copy that cannot be written is logged: the grid
// shows the factory layout all the same.
bool loadDefaultLayout(RecordGrid& grid, const QString& factoryFile, const QString& workingFile,
                       const QSqlDatabase& db);
void selectAllRows(RecordGrid& grid);
void clearRowSelection(RecordGrid& grid);

}  // namespace stelvan
