#include "labels/LabelQueries.h"

namespace stelvan {
namespace {

QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

}  // namespace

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

SqlStatement recallListSQL(const SqlDialect& dialect, const QDate& date) {
  const QDate first = firstOfMonth(date);
  return {QStringLiteral("SELECT * FROM Identfil WHERE Recall >= ? AND Recall < ? ORDER BY Lastnam"),
          {dialect.dateValue(first), dialect.dateValue(first.addMonths(1))}};
}

SqlStatement recallCountSQL(const SqlDialect& dialect, const QDate& date) {
  const QDate first = firstOfMonth(date);
  return {QStringLiteral("SELECT COUNT(*) AS n FROM IdentFil WHERE Recall >= ? AND Recall < ?"),
          {dialect.dateValue(first), dialect.dateValue(first.addMonths(1))}};
}

SqlStatement clearRecallSQL(const SqlDialect& dialect, const QDate& date) {
  const QDate first = firstOfMonth(date);
  return {QStringLiteral("UPDATE IdentFil SET Recall = NULL  WHERE Recall >= ? AND Recall < ?"),
          {dialect.dateValue(first), dialect.dateValue(first.addMonths(1))}};
}

}  // namespace stelvan
