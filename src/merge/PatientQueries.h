#pragma once
// The statements that fill patients' merge fields: insurance, doctor, referral source, bill-to-other
// party, appointments, the latest charge, and the ledger sums behind the balances. Each reads the rows
// of a list of records at once: the record numbers (or doctor codes) fill the "IN (?, ...)" that ends it,
// after the statement's own values, and each row names the record it belongs to.

#include "database/Recordset.h"
#include "database/SqlDialect.h"

namespace stelvan::PatientQueries {

// The primary (InsOrder 1) and secondary (2) policies of the patients, by PtNum.
SqlStatement policiesSQL(const QVariantList& ptNums);
// Carriers by Insnum, doctors by Doc (type 'A' only), referral sources by RefNum.
SqlStatement carriersSQL(const QVariantList& insNums);
SqlStatement doctorsSQL(const QVariantList& codes);
SqlStatement referralsSQL(const QVariantList& refNums);
SqlStatement billToOthersSQL(const QVariantList& ptNums);
// Appointments after today, by Pid, each patient's in time order.
SqlStatement appointmentsSQL(const SqlDialect& dialect, const QDate& today, const QVariantList& ptNums);
// Each patient's latest charge (the highest TrNum of type 'C') with its diagnoses.
SqlStatement latestChargesSQL(const QVariantList& ptNums);

// Every ledger sum of each patient with postings, one row each: Charges and Payments (Amount over C/D
// and P/X), Unassigned (Amount-Applied over P/X) and the five aging windows Age30, Age60, Age90, Age120
// (the 30 days ending 0, 30, 60 and 90 days ago, newer end included) and Age121 (on or before 120 days
// ago). A patient without postings has no row: every sum is nothing.
SqlStatement balancesSQL(const SqlDialect& dialect, const QDate& today, const QVariantList& ptNums);
// The unposted totals (TotChrgs, TotPmts, TotCredits, TotDebits) of each patient with unposted postings.
SqlStatement unpostedTotalsSQL(const SqlDialect& dialect, const QVariantList& ptNums);
// What each payer owes (Ins1Due, Ins2Due, PatientDue, OtherDue), of each patient with postings.
SqlStatement duesSQL(const QVariantList& ptNums);

}  // namespace stelvan::PatientQueries
