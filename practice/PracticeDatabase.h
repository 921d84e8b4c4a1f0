#pragma once
// Opens the practice database named by a target: a file path (SQLite), a
// postgresql://user@host:port/database URL or service=NAME (PostgreSQL server).
// A server's password comes from libpq's own places (~/.pgpass, PGPASSFILE,
// pg_service.conf) when the target holds none.

#include "core/Failure.h"

#include <QSqlDatabase>
#include <QString>

namespace stelvan {

enum class Opening {
  Existing,    // a practice that is there: a missing file is an error, never created
  CreateFile,  // a new practice may be made (the sample-practice tool, the demo's first run)
};

// The open database, or why it could not be opened (a missing file among the reasons).
Result<QSqlDatabase> openPracticeDatabase(const QString& target, const QString& connectionName,
                                          Opening opening = Opening::Existing);
bool isServerTarget(const QString& target);
// Whether a server address carries a password, which anyone on the machine can read from the process list.
bool targetHoldsPassword(const QString& target);
// What a program says when it was given such an address.
QString passwordWarning(const QString& program);
// The target as it may be shown or logged: a password written in a server address is left out.
QString displayTarget(const QString& target);

// How long a server may take to answer a connection before the open fails.
inline constexpr int kConnectSeconds = 5;

// The connection options of a server address: the timeouts every connection has, keepalives so a dead link
// ends a job within a minute, and every libpq parameter the address names (sslmode, sslrootcert, …), each
// honoured as written. An address naming a parameter that cannot be honoured, or a value that could be read
// as another parameter, is refused: a connection is never weaker than the practice asked for.
struct ServerOptions {
  QString connectOptions;  // for QSqlDatabase::setConnectOptions
  QString refused;         // why the address was refused; empty when it was not
};
ServerOptions serverOptionsOf(const QString& address);

}  // namespace stelvan
