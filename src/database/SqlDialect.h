#pragma once
// The practice database runs on SQLite (one file) or PostgreSQL (a server).
// The few places where their SQL differs go through here, so every statement
// of the component is one text that both engines answer alike.

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace stelvan {

class SqlDialect {
 public:
  enum class Engine { SQLite, PostgreSQL };

  explicit SqlDialect(Engine engine) : engine_(engine) {}
  static SqlDialect of(const QSqlDatabase& db);

  Engine engine() const { return engine_; }

  QString monthOf(const QString& dateExpr) const;
  QString yearOf(const QString& dateExpr) const;
  // CASE WHEN: the one conditional both engines share.
  static QString iif(const QString& condition, const QString& whenTrue, const QString& whenFalse);
  QString trueLiteral() const;
  // The value a date parameter is bound as.
  QVariant dateValue(const QDate& date) const;
  QVariant dateTimeValue(const QDateTime& when) const;
  QVariant boolValue(bool value) const;

  // Column types for the schema.
  QString dateType() const;
  QString timestampType() const;
  QString boolType() const;
  QString moneyType() const;

 private:
  Engine engine_;
};

}  // namespace stelvan
