#pragma once
// Opens the practice database named by a target: a file path (SQLite) or a
// postgresql://user@host:port/database URL (PostgreSQL server).

#include <QSqlDatabase>
#include <QString>

namespace stelvan {

enum class Opening {
  Existing,    // a practice that is there: a missing file is an error, never created
  CreateFile,  // a new practice may be made (the sample-practice tool, the demo's first run)
};

// Throws DatabaseError when the database cannot be opened.
QSqlDatabase openPracticeDatabase(const QString& target, const QString& connectionName,
                                  Opening opening = Opening::Existing);
bool isServerTarget(const QString& target);
// The target as it may be shown or logged: a password written in a server address is left out.
QString displayTarget(const QString& target);

// How long a server may take to answer a connection before the open fails.
inline constexpr int kConnectSeconds = 5;

}  // namespace stelvan
