#pragma once
// Opens the practice database named by a target: a file path (SQLite) or a
// postgresql://user@host:port/database URL (PostgreSQL server).

#include <QSqlDatabase>
#include <QString>

namespace stelvan {

// Throws DatabaseError when the database cannot be opened.
QSqlDatabase openPracticeDatabase(const QString& target, const QString& connectionName);
bool isServerTarget(const QString& target);

}  // namespace stelvan
