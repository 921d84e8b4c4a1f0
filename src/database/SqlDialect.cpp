/*
 * Turns the few differences between the two engines into SQL fragments, bound values and column
 * type names, each chosen by the engine held in engine_. of() picks that engine from a
 * connection's driver name. Callers paste the returned strings into statement text and bind the
 * returned QVariants, so one statement text serves either engine.
 */
#include "database/SqlDialect.h"

namespace stelvan {

SqlDialect SqlDialect::of(const QSqlDatabase& db) {
  // Only a driver name starting with QPSQL means PostgreSQL; every other driver is treated as
  // SQLite.
  return SqlDialect(db.driverName().startsWith(QLatin1String("QPSQL")) ? Engine::PostgreSQL : Engine::SQLite);
}

QString SqlDialect::monthOf(const QString& dateExpr) const {
  if (engine_ == Engine::PostgreSQL) return QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(dateExpr);
  // strftime gives text such as 03, and the cast turns it into the integer 3, the same value
  // EXTRACT gives on PostgreSQL.
  return QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(dateExpr);
}

QString SqlDialect::yearOf(const QString& dateExpr) const {
  if (engine_ == Engine::PostgreSQL) return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(dateExpr);
  return QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(dateExpr);
}

QString SqlDialect::iif(const QString& condition, const QString& whenTrue, const QString& whenFalse) {
  // The three arguments go in as SQL text, unquoted and unbound, so each must already be a
  // complete expression.
  return QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(condition, whenTrue, whenFalse);
}

QString SqlDialect::trueLiteral() const {
  return engine_ == Engine::PostgreSQL ? QStringLiteral("TRUE") : QStringLiteral("1");
}

// SQLite keeps dates as ISO text, which sorts and compares like the dates themselves.
QVariant SqlDialect::dateValue(const QDate& date) const {
  // An invalid date binds as NULL, typed as the engine expects a real date value to be.
  if (!date.isValid())
    return QVariant(QMetaType(engine_ == Engine::PostgreSQL ? QMetaType::QDate : QMetaType::QString));
  if (engine_ == Engine::PostgreSQL) return date;
  return date.toString(Qt::ISODate);
}

QVariant SqlDialect::dateTimeValue(const QDateTime& when) const {
  if (!when.isValid())
    return QVariant(QMetaType(engine_ == Engine::PostgreSQL ? QMetaType::QDateTime : QMetaType::QString));
  if (engine_ == Engine::PostgreSQL) return when;
  return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVariant SqlDialect::boolValue(bool value) const {
  if (engine_ == Engine::PostgreSQL) return value;
  return value ? 1 : 0;
}

QString SqlDialect::dateType() const { return QStringLiteral("DATE"); }
QString SqlDialect::timestampType() const {
  return engine_ == Engine::PostgreSQL ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
}
QString SqlDialect::boolType() const {
  return engine_ == Engine::PostgreSQL ? QStringLiteral("BOOLEAN") : QStringLiteral("INTEGER");
}
QString SqlDialect::moneyType() const { return QStringLiteral("NUMERIC(12,2)"); }

}  // namespace stelvan
