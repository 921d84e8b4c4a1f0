#pragma once
// A practice database for one test, on either engine: SQLite in memory, or
// a schema of its own on the test PostgreSQL server named by
// STELVAN_TEST_PG_URL. A missing server is a failure, never a skip.

#include "database/Recordset.h"
#include "database/SqlDialect.h"
#include "practice/PracticeDatabase.h"

#include <QSqlDatabase>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace stelvan::testing {

class PracticeDb {
 public:
  // engine: "sqlite" or "postgresql". Creates the practice schema.
  explicit PracticeDb(const std::string& engine);
  ~PracticeDb();
  PracticeDb(const PracticeDb&) = delete;
  PracticeDb& operator=(const PracticeDb&) = delete;

  bool ok() const { return error_.isEmpty(); }
  const QString& error() const { return error_; }
  const QSqlDatabase& db() const { return db_; }
  const SqlDialect& dialect() const { return dialect_; }

  // Inserts one row; dates given as QDate/QDateTime and booleans are bound the engine's way.
  void insert(const QString& table, const QStringList& columns, QVariantList values);
  Recordset open(const SqlStatement& s) const { return Recordset::open(db_, s); }

  static std::string serverUrl();

 private:
  QString connectionName_;
  QString schema_;
  QSqlDatabase db_;
  SqlDialect dialect_{SqlDialect::Engine::SQLite};
  QString error_;
};

inline const std::string kEngines[] = {"sqlite", "postgresql"};
// Names a test run on an engine after the engine.
inline std::string engineName(const ::testing::TestParamInfo<std::string>& run) { return run.param; }

// A practice a test opens itself; when it cannot be opened the test fails, saying why, and the connection
// is not valid.
QSqlDatabase openedPractice(const QString& target, const QString& connectionName, Opening opening = Opening::Existing);

}  // namespace stelvan::testing
