#pragma once
// The statements that fill a patient's merge fields: insurance, doctor,
// referral source, bill-to-other party, appointments, the latest charge,
// and the ledger sums behind the balances.

#include "database/Recordset.h"
#include "database/SqlDialect.h"

namespace stelvan::PatientQueries {

SqlStatement policySQL(int insOrder, qint64 ptNum);
SqlStatement carrierSQL(qint64 insNum);
SqlStatement doctorSQL(const QString& doc);
SqlStatement billToOtherSQL(qint64 ptNum);
SqlStatement referralSQL(qint64 refNum);
SqlStatement appointmentsSQL(const SqlDialect& dialect, qint64 ptNum, const QDate& today);
SqlStatement latestChargeSQL(qint64 ptNum);

// Every ledger sum of one patient in one reading: Charges and Payments (Amount over C/D and P/X),
// Unassigned (Amount-Applied over P/X) and the five aging windows Age30, Age60, Age90, Age120 (the 30
// days ending 0, 30, 60 and 90 days ago, newer end included) and Age121 (on or before 120 days ago).
SqlStatement balancesSQL(const SqlDialect& dialect, const QDate& today, qint64 ptNum);
SqlStatement unpostedTotalsSQL(const SqlDialect& dialect, qint64 ptNum);
SqlStatement duesSQL(qint64 ptNum);

}  // namespace stelvan::PatientQueries
