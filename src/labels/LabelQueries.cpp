#include "labels/LabelQueries.h"

namespace stelvan {
namespace {

QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

}  // namespace

QString labelTableOf(ListKind kind) {
  switch (kind) {
    case ListKind::Carriers:
      return QStringLiteral("InsIdent");
    case ListKind::Referrals:
      return QStringLiteral("Ref");
    default:
      return QStringLiteral("Identfil");
  }
}

SqlStatement buildLabelSQL(ListKind kind, std::optional<qint64> key) {
  QString base;
  QString keyFilter;
  QString order;
  switch (kind) {
    case ListKind::Patients:
    case ListKind::Birthday:
    case ListKind::Recall:
      base = QStringLiteral("SELECT * FROM Identfil");
      keyFilter = QStringLiteral("PtNum=?");
      order = QStringLiteral("Lastnam");
      break;
    case ListKind::Carriers:
      base = QStringLiteral(
          "SELECT CorpName, CorpAddr1, CorpAddr2, Corp_City, Corp_State, Corp_Zip, Mnem, Phone FROM InsIdent");
      keyFilter = QStringLiteral("InsIdent.InsNum=?");
      order = QStringLiteral("CorpName");
      break;
    case ListKind::Referrals:
      base = QStringLiteral("SELECT Id, Ref_Last, Ref_First, Ref_Int, Address, City, State, Zip FROM Ref ");
      keyFilter = QStringLiteral("Ref.RefNum=?");
      order = QStringLiteral("Ref_Last");
      break;
  }
  SqlStatement s;
  s.text = base;
  if (key) {
    s.text += QStringLiteral(" WHERE ") + keyFilter;
    s.values << *key;
  }
  s.text += QStringLiteral(" ORDER BY ") + order;
  return s;
}

SqlStatement birthdayListSQL(const SqlDialect& dialect, const QDate& dobMonth, bool withinYears, const QDate& start,
                             const QDate& end) {
  const QString birthday = QStringLiteral("Birthday");
  SqlStatement s{QStringLiteral("SELECT * FROM Identfil WHERE ") + dialect.monthOf(birthday) + QStringLiteral(" = ?"),
                 {dobMonth.month()}};
  if (withinYears) {
    s.text += QStringLiteral(" AND (") + dialect.yearOf(birthday) + QStringLiteral(" >= ? AND ") +
              dialect.yearOf(birthday) + QStringLiteral(" <= ?)");
    s.values << start.year() << end.year();
  }
  s.text += QStringLiteral(" ORDER BY Lastnam");
  return s;
}

namespace {

// "Recall" within the month of the date: from its first day to the next month's; December 9999 has no
// next month a date can hold, so it runs to the end.
SqlStatement recallMonthSQL(const SqlDialect& dialect, const QDate& date, const QString& head, const QString& tail) {
  const QDate first = firstOfMonth(date);
  const QDate next = first.addMonths(1);
  if (next.year() > 9999) return {head + QStringLiteral(" WHERE Recall >= ?") + tail, {dialect.dateValue(first)}};
  return {head + QStringLiteral(" WHERE Recall >= ? AND Recall < ?") + tail,
          {dialect.dateValue(first), dialect.dateValue(next)}};
}

}  // namespace

SqlStatement recallListSQL(const SqlDialect& dialect, const QDate& date) {
  return recallMonthSQL(dialect, date, QStringLiteral("SELECT * FROM Identfil"), QStringLiteral(" ORDER BY Lastnam"));
}

SqlStatement recallCountSQL(const SqlDialect& dialect, const QDate& date) {
  return recallMonthSQL(dialect, date, QStringLiteral("SELECT COUNT(*) AS n FROM IdentFil"), QString());
}

SqlStatement clearRecallSQL(const SqlDialect& dialect, const QDate& date) {
  return recallMonthSQL(dialect, date, QStringLiteral("UPDATE IdentFil SET Recall = NULL "), QString());
}

}  // namespace stelvan
