/*
 * Builds each lookup statement as fixed SQL text that ends in a column IN list with one question
 * mark per key. inList appends that list and an optional tail, and binds the keys after the
 * statement's own values so that the values line up with the question marks. The statements that
 * take dates bind them through the dialect, and the conditional sums use SqlDialect::iif.
 */
#include "merge/PatientQueries.h"

namespace stelvan::PatientQueries {
namespace {

// The statement's own values, then the list's.
SqlStatement inList(QString head, const QString& column, QVariantList values, const QVariantList& keys,
                    const QString& tail = {}) {
  // There is one question mark per key, joined by commas: three keys give "PtNum IN (?, ?, ?)",
  // and the tail (ORDER BY or GROUP BY) follows the closing parenthesis.
  QStringList marks;
  marks.reserve(keys.size());
  for (qsizetype i = 0; i < keys.size(); ++i) marks << QStringLiteral("?");
  head += column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')') + tail;
  // The keys go last because every own value's question mark stands earlier in the text, either in
  // the select list or in the WHERE head.
  values += keys;
  return {head, values};
}

}  // namespace

SqlStatement policiesSQL(const QVariantList& ptNums) {
  return inList(QStringLiteral("SELECT * FROM PatIns WHERE InsOrder IN (1, 2) AND "), QStringLiteral("PtNum"), {},
                ptNums);
}

SqlStatement carriersSQL(const QVariantList& insNums) {
  return inList(QStringLiteral("SELECT * FROM InsIdent WHERE "), QStringLiteral("Insnum"), {}, insNums);
}

SqlStatement doctorsSQL(const QVariantList& codes) {
  return inList(QStringLiteral("SELECT * FROM DocIdent WHERE Typ = 'A' AND "), QStringLiteral("Doc"), {}, codes);
}

SqlStatement referralsSQL(const QVariantList& refNums) {
  return inList(QStringLiteral("SELECT * FROM Ref WHERE "), QStringLiteral("RefNum"), {}, refNums);
}

SqlStatement billToOthersSQL(const QVariantList& ptNums) {
  return inList(QStringLiteral("SELECT * FROM BillOthe WHERE "), QStringLiteral("PtNum"), {}, ptNums);
}

SqlStatement appointmentsSQL(const SqlDialect& dialect, const QDate& today, const QVariantList& ptNums) {
  // Today's date is the statement's only own value. Ordering by Pid and then StartDate keeps each
  // patient's appointments together, earliest first.
  return inList(QStringLiteral("SELECT Pid, StartDate FROM Appointment WHERE StartDate > ? AND "),
                QStringLiteral("Pid"), {dialect.dateValue(today)}, ptNums, QStringLiteral(" ORDER BY Pid, StartDate"));
}

SqlStatement latestChargesSQL(const QVariantList& ptNums) {
  // The correlated subquery finds the highest charge TrNum of the same patient, so only the charge
  // carrying that number passes.
  return inList(QStringLiteral("SELECT PtNum, TrNum, Explan, CaseNum, Dte, ICD9_1, ICD9_2, ICD9_3, ICD9_4 "
                               "FROM PostFile AS latest WHERE Typ = 'C' AND TrNum = (SELECT MAX(TrNum) FROM PostFile "
                               "WHERE PostFile.PtNum = latest.PtNum AND Typ = 'C') AND "),
                QStringLiteral("PtNum"), {}, ptNums);
}

SqlStatement balancesSQL(const SqlDialect& dialect, const QDate& today, const QVariantList& ptNums) {
  const QString charge = QStringLiteral("Typ IN ('C','D')");
  const QString payment = QStringLiteral("Typ IN ('P','X')");
  // Each sum adds its expression only where its condition holds, so one pass over PostFile yields
  // every column.
  auto sum = [](const QString& when, const char* what, const char* as) {
    return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END) AS %3")
        .arg(when, QLatin1String(what), QLatin1String(as));
  };
  QStringList columns = {QStringLiteral("PtNum"), sum(charge, "Amount", "Charges"), sum(payment, "Amount", "Payments"),
                         sum(payment, "Amount-Applied", "Unassigned")};
  QVariantList values;
  // Each window covers the 30 days before its newer end: for 60 it is Dte > today-60 AND Dte <=
  // today-30. Its two dates are pushed in the same order as the two question marks.
  for (const int days : {30, 60, 90, 120}) {
    columns << sum(charge + QStringLiteral(" AND Dte > ? AND Dte <= ?"), "Amount-Applied",
                   QStringLiteral("Age%1").arg(days).toLatin1().constData());
    values << dialect.dateValue(today.addDays(-days)) << dialect.dateValue(today.addDays(30 - days));
  }
  columns << sum(charge + QStringLiteral(" AND Dte <= ?"), "Amount-Applied", "Age121");
  values << dialect.dateValue(today.addDays(-120));
  return inList(
      QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM PostFile WHERE "),
      QStringLiteral("PtNum"), values, ptNums, QStringLiteral(" GROUP BY PtNum"));
}

SqlStatement unpostedTotalsSQL(const SqlDialect& dialect, const QVariantList& ptNums) {
  auto sum = [](const char* typ, const char* as) {
    return QStringLiteral(" SUM(") +
           SqlDialect::iif(QStringLiteral("Typ='%1'").arg(QLatin1String(typ)), QStringLiteral("Amount"),
                           QStringLiteral("0.00")) +
           QStringLiteral(") AS ") + QLatin1String(as);
  };
  return inList(
      QStringLiteral("SELECT IdentFil.PtNum AS PtNum,") + sum("C", "TotChrgs") + QLatin1Char(',') +
          sum("P", "TotPmts") + QLatin1Char(',') + sum("X", "TotCredits") + QLatin1Char(',') + sum("D", "TotDebits") +
          QStringLiteral(" FROM IdentFil INNER JOIN PostFile ON IdentFil.PtNum = PostFile.PtNum WHERE Posted<>") +
          dialect.trueLiteral() + QStringLiteral(" AND "),
      QStringLiteral("IdentFil.PtNum"), {}, ptNums, QStringLiteral(" GROUP BY IdentFil.PtNum"));
}

SqlStatement duesSQL(const QVariantList& ptNums) {
  // A charge or debit adds the payer's share column, and a payment whose Explan names that payer
  // subtracts its unapplied part, Amount - Applied. Any other row adds 0.00.
  auto due = [](const QString& share, const QString& paidBy, const char* as) {
    return QStringLiteral(" SUM(") +
           SqlDialect::iif(QStringLiteral("Typ = 'C' OR Typ = 'D'"), share,
                           SqlDialect::iif(QStringLiteral("Typ = 'P' AND ") + paidBy,
                                           QStringLiteral("-(Amount - Applied)"), QStringLiteral("0.00"))) +
           QStringLiteral(") AS ") + QLatin1String(as);
  };
  return inList(
      QStringLiteral("SELECT PtNum,") + due(QStringLiteral("Ins1"), QStringLiteral("Explan = 'Ins.1'"), "Ins1Due") +
          QLatin1Char(',') +
          due(QStringLiteral("Ins2"), QStringLiteral("Explan <> 'Ins.1' AND SUBSTR(Explan, 1, 3) = 'Ins'"), "Ins2Due") +
          QLatin1Char(',') + due(QStringLiteral("PtNt"), QStringLiteral("Explan = 'Patnt'"), "PatientDue") +
          QLatin1Char(',') + due(QStringLiteral("Other"), QStringLiteral("Explan = 'Other'"), "OtherDue") +
          QStringLiteral(" FROM PostFile WHERE "),
      QStringLiteral("PtNum"), {}, ptNums, QStringLiteral(" GROUP BY PtNum"));
}

}  // namespace stelvan::PatientQueries
