#pragma once
// The statements that fill a patient's merge fields: insurance, doctor,
// referral source, bill-to-other party, appointments, the latest charge,
// and the ledger sums behind the balances.

#include "components/Recordset.h"
#include "components/SqlDialect.h"

namespace stelvan::PatientQueries {

SqlStatement PolicySQL(int insOrder, qint64 ptNum);
SqlStatement CarrierSQL(qint64 insNum);
SqlStatement DoctorNameSQL(const QString& doc);
SqlStatement DoctorSQL(const QString& doc);
SqlStatement BillToOtherSQL(qint64 ptNum);
SqlStatement ReferralSQL(qint64 refNum);
SqlStatement AppointmentsSQL(const SqlDialect& dialect, qint64 ptNum, const QDate& today);
SqlStatement LatestChargeSQL(qint64 ptNum);

// What GetTypeSum adds up.
enum class SumOf { Amount, Unapplied };
// Charges with debits ("C"), or payments with credits ("P").
SqlStatement TypeSumSQL(SumOf expression, QChar type, qint64 ptNum);
// days 30, 60, 90, 120: the 30 days ending that many days ago (newer end
// included); 121: everything on or before 120 days ago.
SqlStatement AgedChargeSQL(const SqlDialect& dialect, int days, const QDate& today, qint64 ptNum);
SqlStatement UnpostedTotalsSQL(const SqlDialect& dialect, qint64 ptNum);
SqlStatement DuesSQL(qint64 ptNum);

}  // namespace stelvan::PatientQueries
