#include "practice/PracticeDatabase.h"

#include "database/Recordset.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

namespace stelvan {

bool isServerTarget(const QString& target) {
  return target.startsWith(QLatin1String("postgresql://")) || target.startsWith(QLatin1String("postgres://"));
}

QString displayTarget(const QString& target) {
  if (!isServerTarget(target)) return target;
  const QUrl url(target);
  if (!url.isValid()) {
    // Not readable as an address: everything between "//" and "@" may be a user and a password.
    const qsizetype at = target.lastIndexOf(QLatin1Char('@'));
    const qsizetype start = target.indexOf(QStringLiteral("//")) + 2;
    return at > start ? target.left(start) + QStringLiteral("***") + target.mid(at) : target;
  }
  return url.toDisplayString(QUrl::RemovePassword);
}

QSqlDatabase openPracticeDatabase(const QString& target, const QString& connectionName, Opening opening) {
  QSqlDatabase db;
  QString server;
  if (isServerTarget(target)) {
    const QUrl url(target);
    if (!url.isValid() || url.host().isEmpty())
      throw DatabaseError(0, QStringLiteral("Not a database address: ") + displayTarget(target));
    db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(url.host());
    db.setPort(url.port(5432));
    db.setDatabaseName(url.path().mid(1));
    db.setUserName(url.userName());
    db.setPassword(url.password());
    // A server that takes the connection and never answers must not hold the program for ever.
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kConnectSeconds));
    server = QStringLiteral("%1:%2").arg(url.host()).arg(url.port(5432));
  } else {
    // A mistyped path must not become a new, empty practice, and a device or a folder is no practice.
    const QFileInfo file(target);
    if (target != QLatin1String(":memory:")) {
      if (file.exists() && !file.isFile())
        throw DatabaseError(0, QStringLiteral("%1 is not a practice database file").arg(target));
      if (opening == Opening::Existing && !file.isFile())
        throw DatabaseError(0, QStringLiteral("No practice database at ") + target);
    }
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(target);
  }
  QElapsedTimer waited;
  waited.start();
  if (!db.open()) {
    const QString why = db.lastError().text();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    if (!server.isEmpty() &&
        (why.contains(QLatin1String("timeout expired")) || waited.elapsed() >= kConnectSeconds * 1000))
      throw DatabaseError(
          0, QStringLiteral("Cannot open the practice database: the server at %1 did not answer within %2 s")
                 .arg(server)
                 .arg(kConnectSeconds));
    throw DatabaseError(0, QStringLiteral("Cannot open the practice database: ") + why);
  }
  // Keep the server's informational notices (IF EXISTS and the like) off the user's terminal.
  if (isServerTarget(target)) Recordset::execute(db, {QStringLiteral("SET client_min_messages TO WARNING"), {}});
  return db;
}

}  // namespace stelvan
