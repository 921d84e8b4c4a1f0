#pragma once
// The tables of the practice database that the component reads, with the
// keys and indexes its lookups need.

#include <QSqlDatabase>
#include <QStringList>

namespace stelvan {

// The statements that create the schema on this connection's engine.
QStringList practiceSchemaStatements(const QSqlDatabase& db);
// Whether the database already holds any of the practice's tables.
bool holdsPracticeTables(const QSqlDatabase& db);
// Drops the tables (when present) and creates them anew. Throws DatabaseError.
void createPracticeSchema(const QSqlDatabase& db);

}  // namespace stelvan
