#include "merge/PatientQueries.h"

namespace stelvan::PatientQueries {

SqlStatement policySQL(int insOrder, qint64 ptNum) {
  return {QStringLiteral("SELECT * FROM PatIns WHERE InsOrder = ? AND PtNum = ?"), {insOrder, ptNum}};
}

SqlStatement carrierSQL(qint64 insNum) { return {QStringLiteral("SELECT * FROM InsIdent WHERE Insnum = ?"), {insNum}}; }

SqlStatement doctorSQL(const QString& doc) {
  return {QStringLiteral("SELECT * FROM DocIdent WHERE Typ = 'A' AND Doc = ?"), {doc}};
}

SqlStatement billToOtherSQL(qint64 ptNum) {
  return {QStringLiteral("SELECT * FROM BillOthe WHERE PtNum = ?"), {ptNum}};
}

SqlStatement referralSQL(qint64 refNum) { return {QStringLiteral("SELECT * FROM Ref WHERE RefNum = ?"), {refNum}}; }

SqlStatement appointmentsSQL(const SqlDialect& dialect, qint64 ptNum, const QDate& today) {
  return {QStringLiteral("SELECT StartDate FROM Appointment  WHERE Pid = ? AND StartDate > ? ORDER BY StartDate"),
          {ptNum, dialect.dateValue(today)}};
}

SqlStatement latestChargeSQL(qint64 ptNum) {
  return {QStringLiteral("SELECT TrNum, Explan, CaseNum, Dte, ICD9_1, ICD9_2, ICD9_3, ICD9_4 FROM PostFile "
                         "WHERE PtNum = ? AND Typ = 'C' ORDER BY TrNum DESC LIMIT 1"),
          {ptNum}};
}

SqlStatement balancesSQL(const SqlDialect& dialect, const QDate& today, qint64 ptNum) {
  const QString charge = QStringLiteral("Typ IN ('C','D')");
  const QString payment = QStringLiteral("Typ IN ('P','X')");
  auto sum = [](const QString& when, const char* what, const char* as) {
    return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END) AS %3")
        .arg(when, QLatin1String(what), QLatin1String(as));
  };
  QStringList columns = {sum(charge, "Amount", "Charges"), sum(payment, "Amount", "Payments"),
                         sum(payment, "Amount-Applied", "Unassigned")};
  QVariantList values;
  for (const int days : {30, 60, 90, 120}) {
    columns << sum(charge + QStringLiteral(" AND Dte > ? AND Dte <= ?"), "Amount-Applied",
                   QStringLiteral("Age%1").arg(days).toLatin1().constData());
    values << dialect.dateValue(today.addDays(-days)) << dialect.dateValue(today.addDays(30 - days));
  }
  columns << sum(charge + QStringLiteral(" AND Dte <= ?"), "Amount-Applied", "Age121");
  values << dialect.dateValue(today.addDays(-120)) << ptNum;
  return {
      QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM PostFile WHERE PtNum = ?"),
      values};
}

SqlStatement unpostedTotalsSQL(const SqlDialect& dialect, qint64 ptNum) {
  auto sum = [](const char* typ, const char* as) {
    return QStringLiteral(" SUM(") +
           SqlDialect::iif(QStringLiteral("Typ='%1'").arg(QLatin1String(typ)), QStringLiteral("Amount"),
                           QStringLiteral("0.00")) +
           QStringLiteral(") AS ") + QLatin1String(as);
  };
  return {QStringLiteral("SELECT ") + sum("C", "TotChrgs") + QLatin1Char(',') + sum("P", "TotPmts") + QLatin1Char(',') +
              sum("X", "TotCredits") + QLatin1Char(',') + sum("D", "TotDebits") +
              QStringLiteral(" FROM IdentFil INNER JOIN PostFile ON IdentFil.PtNum = PostFile.PtNum WHERE Posted<>") +
              dialect.trueLiteral() + QStringLiteral(" AND IdentFil.PtNum = ? GROUP BY IdentFil.PtNum"),
          {ptNum}};
}

SqlStatement duesSQL(qint64 ptNum) {
  auto due = [](const QString& share, const QString& paidBy, const char* as) {
    return QStringLiteral(" SUM(") +
           SqlDialect::iif(QStringLiteral("Typ = 'C' OR Typ = 'D'"), share,
                           SqlDialect::iif(QStringLiteral("Typ = 'P' AND ") + paidBy,
                                           QStringLiteral("-(Amount - Applied)"), QStringLiteral("0.00"))) +
           QStringLiteral(") AS ") + QLatin1String(as);
  };
  return {
      QStringLiteral("SELECT") + due(QStringLiteral("Ins1"), QStringLiteral("Explan = 'Ins.1'"), "Ins1Due") +
          QLatin1Char(',') +
          due(QStringLiteral("Ins2"), QStringLiteral("Explan <> 'Ins.1' AND SUBSTR(Explan, 1, 3) = 'Ins'"), "Ins2Due") +
          QLatin1Char(',') + due(QStringLiteral("PtNt"), QStringLiteral("Explan = 'Patnt'"), "PatientDue") +
          QLatin1Char(',') + due(QStringLiteral("Other"), QStringLiteral("Explan = 'Other'"), "OtherDue") +
          QStringLiteral(" FROM PostFile  WHERE PtNum = ?"),
      {ptNum}};
}

}  // namespace stelvan::PatientQueries
