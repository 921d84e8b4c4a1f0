#include "practice/PracticeDatabase.h"

#include "database/Recordset.h"

#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

namespace stelvan {

bool isServerTarget(const QString& target) {
  return target.startsWith(QLatin1String("postgresql://")) || target.startsWith(QLatin1String("postgres://"));
}

QSqlDatabase openPracticeDatabase(const QString& target, const QString& connectionName, Opening opening) {
  QSqlDatabase db;
  if (isServerTarget(target)) {
    const QUrl url(target);
    if (!url.isValid() || url.host().isEmpty())
      throw DatabaseError(0, QStringLiteral("Not a database address: ") + target);
    db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(url.host());
    db.setPort(url.port(5432));
    db.setDatabaseName(url.path().mid(1));
    db.setUserName(url.userName());
    db.setPassword(url.password());
  } else {
    // A mistyped path must not become a new, empty practice.
    if (opening == Opening::Existing && target != QLatin1String(":memory:") && !QFileInfo(target).isFile())
      throw DatabaseError(0, QStringLiteral("No practice database at ") + target);
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(target);
  }
  if (!db.open()) {
    const QString why = db.lastError().text();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    throw DatabaseError(0, QStringLiteral("Cannot open the practice database: ") + why);
  }
  // Keep the server's informational notices (IF EXISTS and the like) off the user's terminal.
  if (isServerTarget(target)) Recordset::execute(db, {QStringLiteral("SET client_min_messages TO WARNING"), {}});
  return db;
}

}  // namespace stelvan
