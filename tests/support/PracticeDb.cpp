/*
 * Gives each test its own practice database, either SQLite in memory or a fresh schema on the
 * PostgreSQL server named in STELVAN_TEST_PG_URL, with the practice tables created. The
 * constructor does not throw to the test: every failure it catches lands in error_, so ok() must
 * be checked before db() or insert() are used. insert() relies on the dialect taken from the
 * opened connection to bind dates and booleans. The destructor drops the schema, then closes and
 * unregisters the named connection.
 */
#include "support/PracticeDb.h"

#include "practice/PracticeDatabase.h"
#include "practice/PracticeSchema.h"

#include <QCoreApplication>
#include <QDateTime>

namespace stelvan::testing {

std::string PracticeDb::serverUrl() { return qEnvironmentVariable("STELVAN_TEST_PG_URL").toStdString(); }

PracticeDb::PracticeDb(const std::string& engine) {
  static int counter = 0;
  // Qt keeps connections in a process-wide registry by name, so every instance takes a new number,
  // e.g. "practice-test-3", and two live instances never share one.
  connectionName_ = QStringLiteral("practice-test-%1").arg(++counter);
  try {
    if (engine == "postgresql") {
      const QString url = QString::fromStdString(serverUrl());
      if (url.isEmpty()) {
        error_ = QStringLiteral(
            "STELVAN_TEST_PG_URL is not set: run the tests through ./run.sh test, which starts the server");
        return;
      }
      const Result<QSqlDatabase> opened = openPracticeDatabase(url, connectionName_);
      if (!opened) {
        error_ = opened.failure().reason;
        return;
      }
      db_ = *opened;
      // Process id and counter together name the schema, e.g. the third instance in process 4321
      // gets "t4321_3", so test processes sharing the server and successive tests in one process
      // use different schemas.
      schema_ = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(counter);
      // A schema of the same name left by an earlier process with the same id is dropped first,
      // since CREATE SCHEMA fails on an existing name.
      Recordset::execute(db_, {QStringLiteral("DROP SCHEMA IF EXISTS ") + schema_ + QStringLiteral(" CASCADE"), {}});
      Recordset::execute(db_, {QStringLiteral("CREATE SCHEMA ") + schema_, {}});
      // The search path is a setting of this connection's session: from here on unqualified table
      // names, including those createPracticeSchema creates, resolve in the new schema.
      Recordset::execute(db_, {QStringLiteral("SET search_path TO ") + schema_, {}});
    } else {
      const Result<QSqlDatabase> opened = openPracticeDatabase(QStringLiteral(":memory:"), connectionName_);
      if (!opened) {
        error_ = opened.failure().reason;
        return;
      }
      db_ = *opened;
    }
    // After a failed open this line is never reached, and dialect_ keeps its SQLite default.
    dialect_ = SqlDialect::of(db_);
    createPracticeSchema(db_);
  } catch (const DatabaseError& e) {
    error_ = e.description();
  }
}

PracticeDb::~PracticeDb() {
  // schema_ is set only on the PostgreSQL path, so an in-memory SQLite database is just closed; a
  // failing DROP is swallowed because a destructor must not throw.
  if (db_.isOpen() && !schema_.isEmpty()) {
    try {
      Recordset::execute(db_, {QStringLiteral("DROP SCHEMA ") + schema_ + QStringLiteral(" CASCADE"), {}});
    } catch (...) {
    }
  }
  db_.close();
  // Reset before removeDatabase, because Qt warns and keeps the connection while a QSqlDatabase
  // still refers to it; any copy a test holds must be released first.
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(connectionName_);
}

// values is taken by value and rewritten in place: a QDate, QDateTime or bool becomes whatever the
// dialect stores for it, and other types are bound as given.
void PracticeDb::insert(const QString& table, const QStringList& columns, QVariantList values) {
  for (QVariant& v : values) {
    if (v.typeId() == QMetaType::QDate)
      v = dialect_.dateValue(v.toDate());
    else if (v.typeId() == QMetaType::QDateTime)
      v = dialect_.dateTimeValue(v.toDateTime());
    else if (v.typeId() == QMetaType::Bool)
      v = dialect_.boolValue(v.toBool());
  }
  // One placeholder per column, e.g. three columns give "(a,b,c) VALUES (?,?,?)"; values must have
  // the same count and order.
  QStringList marks(columns.size(), QStringLiteral("?"));
  Recordset::execute(db_,
                     {QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                          QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                      values});
}

QSqlDatabase openedPractice(const QString& target, const QString& connectionName, Opening opening) {
  const Result<QSqlDatabase> opened = openPracticeDatabase(target, connectionName, opening);
  if (opened) return *opened;
  // ADD_FAILURE is non-fatal: the test goes on and the caller receives a default, invalid
  // QSqlDatabase.
  ADD_FAILURE() << opened.failure().reason.toStdString();
  return {};
}

}  // namespace stelvan::testing
