#include "labels/LabelQueries.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <functional>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct LabelQueriesText {
  Q_DECLARE_TR_FUNCTIONS(RecallDates)
};
}  // namespace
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

SqlStatement buildLabelSQL(ListKind kind, const QVariantList& keys) {
  // Each list names its records' numbers, so rows read for a list of numbers can be put in its order.
  QString base;
  QString keyColumn;
  QString order;
  switch (kind) {
    case ListKind::Patients:
    case ListKind::Birthday:
    case ListKind::Recall:
      base = QStringLiteral("SELECT * FROM Identfil");
      keyColumn = QStringLiteral("PtNum");
      order = QStringLiteral("Lastnam");
      break;
    case ListKind::Carriers:
      base = QStringLiteral(
          "SELECT InsNum, CorpName, CorpAddr1, CorpAddr2, Corp_City, Corp_State, Corp_Zip, Mnem, Phone FROM InsIdent");
      keyColumn = QStringLiteral("InsIdent.InsNum");
      order = QStringLiteral("CorpName");
      break;
    case ListKind::Referrals:
      base = QStringLiteral("SELECT RefNum, Id, Ref_Last, Ref_First, Ref_Int, Address, City, State, Zip FROM Ref");
      keyColumn = QStringLiteral("Ref.RefNum");
      order = QStringLiteral("Ref_Last");
      break;
  }
  SqlStatement s;
  s.text = base;
  if (!keys.isEmpty()) {
    QStringList marks;
    for (qsizetype i = 0; i < keys.size(); ++i) marks << QStringLiteral("?");
    s.text += QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) +
              QLatin1Char(')');
    s.values = keys;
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

Result<RecallsCleared> clearPrintedRecalls(const QSqlDatabase& db, QList<PrintedRecall> printed,
                                           const std::function<Outcome(const QList<PrintedRecall>&)>& beforeKeeping) {
  // In patient order, so two workstations clearing the same patients wait for each other, never deadlock.
  std::sort(printed.begin(), printed.end(),
            [](const PrintedRecall& a, const PrintedRecall& b) { return a.patient < b.patient; });
  RecallsCleared done;
  const Outcome failed = inOneTransaction(db, LabelQueriesText::tr("The recall dates were not cleared: "), [&] {
    // A date that is no longer the one printed was set by someone else meanwhile: it stays.
    PreparedStatement clear(db, QStringLiteral("UPDATE IdentFil SET Recall = NULL WHERE PtNum = ? AND Recall = ?"));
    QSet<qint64> seen;
    QList<PrintedRecall> cleared;
    for (const PrintedRecall& recall : printed) {
      if (seen.contains(recall.patient)) continue;  // copies of one label clear it once
      seen.insert(recall.patient);
      if (clear.execute({recall.patient, recall.recall}) > 0) {
        ++done.cleared;
        cleared.push_back(recall);
      } else {
        ++done.leftAlone;
      }
    }
    if (beforeKeeping)
      if (const Outcome journal = beforeKeeping(cleared); !journal) throw DatabaseError(0, journal->reason);
  });
  if (!failed) return *failed;
  return done;
}

}  // namespace stelvan
