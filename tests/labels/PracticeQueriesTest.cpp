// Every statement the component sends, answered alike by both engines on a
// small practice whose answers are known.

#include "labels/LabelQueries.h"
#include "merge/PatientQueries.h"
#include "support/PracticeDb.h"

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::PracticeDb;

namespace {

// A fixed "today" that every posting date, appointment and ageing window is measured from, so the
// expected sums and the past/future split never depend on the clock.
const QDate kToday(2026, 12, 13);

// Takes the recordset by value and calls moveFirst, so it reads every row from the start even if
// the caller has already moved through it; it returns one string per row, in the recordset's
// order.
QStringList column(Recordset rs, const QString& field) {
  QStringList out;
  for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) out << rs.text(field);
  return out;
}

// Runs once per engine name from kEngines; SetUp builds a fresh PracticeDb for that engine and
// fills it, so no test sees another's changes.
class Queries : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    p = std::make_unique<PracticeDb>(GetParam());
    ASSERT_TRUE(p->ok()) << p->error().toStdString();
    const QStringList pat = {u"PtNum"_s, u"LastNam"_s, u"FirstNam"_s, u"BirthDay"_s, u"Recall"_s};
    // The birthdays sit on the edges of March (the 1st, 15th and 31st, plus April 1) and the
    // recalls on the edges of December (Nov 30, Dec 1, Dec 31, Jan 1), so the month queries are
    // tested at their bounds.
    p->insert(u"Identfil"_s, pat, {1, u"Smith"_s, u"John"_s, QDate(1980, 3, 15), QDate(2026, 12, 1)});
    p->insert(u"Identfil"_s, pat, {2, u"O'Brien"_s, u"Mary"_s, QDate(1975, 3, 31), QDate(2026, 12, 31)});
    p->insert(u"Identfil"_s, pat, {3, u"Adams"_s, u"Zoë"_s, QDate(1990, 4, 1), QDate(2027, 1, 1)});
    p->insert(u"Identfil"_s, pat, {4, u"Zeller"_s, u"Raúl"_s, QDate(1980, 3, 1), QDate(2026, 11, 30)});
    // Brown has a null birthday and a null recall, so Brown must appear in no month list.
    p->insert(u"Identfil"_s, pat,
              {5, u"Brown"_s, u"Ann"_s, QVariant(QMetaType(QMetaType::QDate)), QVariant(QMetaType(QMetaType::QDate))});

    const QStringList ins = {u"InsNum"_s, u"CorpName"_s, u"Mnem"_s, u"Ins_Type"_s};
    // Carrier 20 is inserted before carrier 10, so the ordered list (Aetna then Blue Cross) shows
    // a sort by CorpName rather than by insertion order.
    p->insert(u"InsIdent"_s, ins, {20, u"Blue Cross"_s, u"BCBS"_s, 5});
    p->insert(u"InsIdent"_s, ins, {10, u"Aetna"_s, u"AETNA"_s, 5});
    const QStringList ref = {u"RefNum"_s, u"Id"_s, u"Ref_Last"_s, u"Ref_First"_s};
    p->insert(u"Ref"_s, ref, {7, u"R007"_s, u"Jones"_s, u"Amy"_s});
    p->insert(u"Ref"_s, ref, {8, u"R008"_s, u"Abel"_s, u"Carl"_s});
    const QStringList pol = {u"PtNum"_s, u"InsOrder"_s, u"InsNum"_s, u"InsId"_s, u"ASSGN"_s};
    p->insert(u"PatIns"_s, pol, {1, 1, 10, u"W100"_s, u"n"_s});
    p->insert(u"PatIns"_s, pol, {1, 2, 20, u"W200"_s, u"Y"_s});
    const QStringList doc = {u"Doc"_s, u"Typ"_s, u"Name"_s};
    // The same doctor code appears under two types; the doctors lookup must return only the type A
    // row.
    p->insert(u"DocIdent"_s, doc, {u"JMS"_s, u"A"_s, u"Stevens"_s});
    p->insert(u"DocIdent"_s, doc, {u"JMS"_s, u"B"_s, u"Stevens Billing"_s});
    p->insert(u"BillOthe"_s, {u"PtNum"_s, u"LastNam"_s, u"Forptnt"_s}, {1, u"Smith"_s, u"John Smith"_s});
    const QStringList appt = {u"ApptId"_s, u"Pid"_s, u"StartDate"_s};
    // Patient 1's appointments are inserted out of time order and include one from yesterday, so
    // the lookup's filter and ordering are both checked.
    p->insert(u"Appointment"_s, appt, {1, 1, QDateTime(kToday, QTime(9, 0))});
    p->insert(u"Appointment"_s, appt, {2, 1, QDateTime(kToday.addDays(-1), QTime(10, 0))});
    p->insert(u"Appointment"_s, appt, {3, 1, QDateTime(QDate(2027, 1, 5), QTime(8, 30))});
    p->insert(u"Appointment"_s, appt, {4, 1, QDateTime(QDate(2026, 12, 20), QTime(14, 15))});

    const QStringList post = {u"TrNum"_s,  u"PtNum"_s, u"Typ"_s,  u"Amount"_s, u"Applied"_s, u"Dte"_s,   u"Posted"_s,
                              u"Explan"_s, u"Ins1"_s,  u"Ins2"_s, u"PtNt"_s,   u"Other"_s,   u"ICD9_1"_s};
    // Every posting belongs to patient 1 with Other set to 0; Dte is kToday minus daysAgo, and a
    // null icd becomes a typed null string rather than an empty one.
    auto add = [&](int tr, const char* typ, double amount, double applied, int daysAgo, bool posted, const char* explan,
                   double i1, double i2, double pt, const char* icd) {
      p->insert(u"PostFile"_s, post,
                {tr, 1, QLatin1String(typ), amount, applied, kToday.addDays(-daysAgo), posted, QLatin1String(explan),
                 i1, i2, pt, 0.0, icd ? QVariant(QLatin1String(icd)) : QVariant(QMetaType(QMetaType::QString))});
    };
    // Charges are 0, 30, 31, 61, 90 and 120 days old, so each ageing window gets a known balance,
    // and an exact 30 or 120 days shows on which side of the bound it falls.
    add(1, "C", 100, 0, 0, true, "Visit", 80, 10, 10, "250.00");
    add(2, "C", 50, 0, 30, true, "Visit", 40, 5, 5, nullptr);
    add(3, "C", 40, 10, 31, false, "Visit", 30, 5, 5, nullptr);
    add(4, "D", 20, 0, 90, true, "Fee", 0, 0, 20, nullptr);
    add(5, "C", 70, 0, 120, true, "Visit", 56, 7, 7, "401.9");
    add(6, "C", 15, 0, 61, true, "Visit", 0, 0, 15, "786.50");
    add(7, "P", 60, 50, 0, false, "Ins.1", 0, 0, 0, nullptr);
    add(8, "P", 25, 25, 0, true, "Patnt", 0, 0, 0, nullptr);
    add(9, "X", 5, 0, 0, false, "Adjustment", 0, 0, 0, nullptr);
    add(10, "P", 30, 20, 0, true, "Ins.2", 0, 0, 0, nullptr);
  }
  std::unique_ptr<PracticeDb> p;
};

}  // namespace

TEST_P(Queries, LabelRecordsByKeyAndWhole) {
  const SqlStatement some = buildLabelSQL(ListKind::Patients, {2, 4, 999});
  // Each key becomes its own placeholder; key 999 matches no patient and simply returns no row.
  EXPECT_EQ(some.text, QStringLiteral("SELECT * FROM Identfil WHERE PtNum IN (?, ?, ?) ORDER BY Lastnam"));
  EXPECT_EQ(column(p->open(some), u"LastNam"_s), (QStringList{u"O'Brien"_s, u"Zeller"_s}));
  EXPECT_EQ(column(p->open(buildLabelSQL(ListKind::Patients)), u"LastNam"_s),
            (QStringList{u"Adams"_s, u"Brown"_s, u"O'Brien"_s, u"Smith"_s, u"Zeller"_s}));

  const SqlStatement carrier = buildLabelSQL(ListKind::Carriers, {20});
  EXPECT_EQ(carrier.text,
            QStringLiteral("SELECT InsNum, CorpName, CorpAddr1, CorpAddr2, Corp_City, Corp_State, Corp_Zip, Mnem, "
                           "Phone FROM InsIdent WHERE InsIdent.InsNum IN (?) ORDER BY CorpName"));
  // The field is asked for in lower case, so this expectation holds only if text() finds fields
  // regardless of case.
  EXPECT_EQ(column(p->open(carrier), u"corpname"_s), QStringList{u"Blue Cross"_s});
  EXPECT_EQ(column(p->open(buildLabelSQL(ListKind::Carriers)), u"InsNum"_s), (QStringList{u"10"_s, u"20"_s}));

  const SqlStatement referral = buildLabelSQL(ListKind::Referrals, {8});
  EXPECT_EQ(referral.text, QStringLiteral("SELECT RefNum, Id, Ref_Last, Ref_First, Ref_Int, Address, City, State, Zip "
                                          "FROM Ref WHERE Ref.RefNum IN (?) ORDER BY Ref_Last"));
  EXPECT_EQ(column(p->open(referral), u"Ref_Last"_s), QStringList{u"Abel"_s});
  EXPECT_TRUE(p->open(buildLabelSQL(ListKind::Patients, {999})).isEmpty());
}

TEST_P(Queries, BirthdayMonthWithAndWithoutYears) {
  const SqlDialect& d = p->dialect();
  const QDate march(2000, 3, 20);
  EXPECT_EQ(column(p->open(birthdayListSQL(d, march, false, {}, {})), u"LastNam"_s),
            (QStringList{u"O'Brien"_s, u"Smith"_s, u"Zeller"_s}));
  // Smith (1980-03-15) and Zeller (1980-03-01) fall after 1980-01-01 and are still listed, while
  // O'Brien (1975) is left out, so the range limits birth years rather than full dates.
  EXPECT_EQ(column(p->open(birthdayListSQL(d, march, true, QDate(1976, 7, 11), QDate(1980, 1, 1))), u"LastNam"_s),
            (QStringList{u"Smith"_s, u"Zeller"_s}));
  EXPECT_EQ(column(p->open(birthdayListSQL(d, march, true, QDate(1975, 1, 1), QDate(1975, 12, 31))), u"LastNam"_s),
            QStringList{u"O'Brien"_s});
  EXPECT_TRUE(p->open(birthdayListSQL(d, QDate(2000, 5, 1), false, {}, {})).isEmpty());
}

TEST_P(Queries, RecallMonthAndItsClearing) {
  const SqlDialect& d = p->dialect();
  // Any day in the month selects the whole month: Dec 17 lists the recalls of Dec 1 and Dec 31 but
  // not Nov 30 or Jan 1.
  EXPECT_EQ(column(p->open(recallListSQL(d, QDate(2026, 12, 17))), u"LastNam"_s),
            (QStringList{u"O'Brien"_s, u"Smith"_s}));
  EXPECT_EQ(column(p->open(recallListSQL(d, QDate(2027, 1, 31))), u"LastNam"_s), QStringList{u"Adams"_s});
  // The labels are read; then another workstation moves O'Brien's recall within the month, and the
  // clearing leaves that date alone.
  QList<PrintedRecall> printed;
  // Each printed label keeps the recall value it was read with; clearing compares against that
  // value.
  for (Recordset month = p->open(recallListSQL(d, QDate(2026, 12, 17))); !month.atEnd(); month.moveNext())
    printed.push_back({*month.integer(u"PtNum"_s), month.value(u"Recall"_s)});
  Recordset::execute(p->db(),
                     {u"UPDATE Identfil SET Recall = ? WHERE PtNum = 2"_s, {d.dateValue(QDate(2026, 12, 20))}});
  printed.push_back(printed.first());  // a second copy of a label clears it once
  const Result<RecallsCleared> cleared = clearPrintedRecalls(p->db(), printed);
  ASSERT_TRUE(cleared) << cleared.failure().reason.toStdString();
  // Smith is cleared, and O'Brien, whose date changed after printing, is counted once as left
  // alone even though that label appears twice.
  EXPECT_EQ(cleared->cleared, 1);
  EXPECT_EQ(cleared->leftAlone, 1);
  Recordset left =
      p->open({QStringLiteral("SELECT PtNum, Recall FROM Identfil WHERE Recall IS NOT NULL ORDER BY PtNum"), {}});
  EXPECT_EQ(column(left, u"PtNum"_s), (QStringList{u"2"_s, u"3"_s, u"4"_s}));
  EXPECT_EQ(p->open({u"SELECT Recall FROM Identfil WHERE PtNum = 2"_s, {}}).date(u"Recall"_s), QDate(2026, 12, 20));
  // The last month a date can name has no next month to end at.
  Recordset::execute(
      p->db(), {QStringLiteral("UPDATE Identfil SET Recall = ? WHERE PtNum = 3"), {d.dateValue(QDate(9999, 12, 31))}});
  // Patient 3's recall is moved to 9999-12-31, so this month query must find its end without
  // stepping into year 10000.
  EXPECT_EQ(column(p->open(recallListSQL(d, QDate(9999, 12, 1))), u"PtNum"_s), QStringList{u"3"_s});
  EXPECT_EQ(p->open(recallCountSQL(d, QDate(9999, 12, 31))).integer(u"n"_s), 1);
}

// Each lookup reads a list of records at once; every row names the record it belongs to.
TEST_P(Queries, PatientLookupsReadAListAtOnce) {
  using namespace PatientQueries;
  const SqlDialect& d = p->dialect();
  const QVariantList patients{1, 2, 3};
  Recordset policies = p->open(policiesSQL(patients));
  QStringList found;
  for (; !policies.atEnd(); policies.moveNext())
    found << QStringLiteral("%1/%2:%3")
                 .arg(policies.text(u"PtNum"_s), policies.text(u"InsOrder"_s), policies.text(u"InsNum"_s));
  // Row order is not part of this check, so the rows are sorted before the comparison.
  found.sort();
  EXPECT_EQ(found, (QStringList{u"1/1:10"_s, u"1/2:20"_s}));
  // Carrier 99 does not exist and adds no row.
  EXPECT_EQ(column(p->open(carriersSQL({10, 20, 99})), u"Mnem"_s).size(), 2);
  // Only the doctor of type A, and a code is a value, never SQL.
  EXPECT_EQ(column(p->open(doctorsSQL({u"JMS"_s, u"XYZ"_s})), u"Name"_s), QStringList{u"Stevens"_s});
  EXPECT_TRUE(p->open(doctorsSQL({u"JMS' OR 'A'='A"_s})).isEmpty());
  EXPECT_EQ(column(p->open(billToOthersSQL(patients)), u"Forptnt"_s), QStringList{u"John Smith"_s});
  EXPECT_EQ(column(p->open(referralsSQL({7})), u"Ref_Last"_s), QStringList{u"Jones"_s});

  // Future appointments only, each patient's in time order.
  Recordset appts = p->open(appointmentsSQL(d, kToday, {3, 1}));
  QList<QDateTime> starts;
  for (; !appts.atEnd(); appts.moveNext()) {
    // Patient 3 has no appointments, so every row returned must be patient 1's; the expected list
    // starts with today's 9:00, so today counts as future and yesterday's appointment is dropped.
    EXPECT_EQ(appts.integer(u"Pid"_s), 1);
    starts << *appts.dateTime(u"StartDate"_s);
  }
  EXPECT_EQ(starts, (QList<QDateTime>{QDateTime(kToday, QTime(9, 0)), QDateTime(QDate(2026, 12, 20), QTime(14, 15)),
                                      QDateTime(QDate(2027, 1, 5), QTime(8, 30))}));

  p->insert(u"PostFile"_s, {u"TrNum"_s, u"PtNum"_s, u"Typ"_s, u"Amount"_s, u"ICD9_1"_s},
            {20, 3, u"C"_s, 11.0, u"V70.0"_s});
  Recordset latest = p->open(latestChargesSQL(patients));
  ASSERT_EQ(latest.recordCount(), 2);  // patient 2 has no charge
  QStringList charges;
  for (; !latest.atEnd(); latest.moveNext())
    charges << latest.text(u"PtNum"_s) + QLatin1Char(':') + latest.text(u"TrNum"_s) + QLatin1Char(' ') +
                   latest.text(u"ICD9_1"_s);
  charges.sort();
  // Patient 1's row is TrNum 6, the highest-numbered charge, although TrNum 1 is dated later; the
  // latest charge is therefore picked by transaction number. Patient 3's row has no date at all.
  EXPECT_EQ(charges, (QStringList{u"1:6 786.50"_s, u"3:20 V70.0"_s}));
}

TEST_P(Queries, LedgerSumsOnePatientARow) {
  p->insert(u"PostFile"_s, {u"TrNum"_s, u"PtNum"_s, u"Typ"_s, u"Amount"_s, u"Applied"_s, u"Dte"_s},
            {20, 3, u"C"_s, 11.0, 0.0, kToday});
  Recordset rs = p->open(PatientQueries::balancesSQL(p->dialect(), kToday, {1, 2, 3}));
  // Maps each patient number to its row positions, so each patient's row can be picked out without
  // relying on row order.
  const QHash<qint64, std::vector<int>> rows = rs.placesBy(u"PtNum"_s);
  ASSERT_EQ(rs.recordCount(), 2);  // patient 2 has no postings: no row
  // Each patient must have exactly one row; a null sum comes back as -1, so a missing value cannot
  // pass as a real amount.
  auto sum = [&](qint64 ptNum, const QString& field) {
    Recordset one = rs.pick(rows.value(ptNum));
    EXPECT_EQ(one.recordCount(), 1);
    return one.number(field).value_or(-1);
  };
  // Charges of 295 equal the C amounts (275) plus the D fee (20), and Payments of 120 equal the P
  // amounts (115) plus the X adjustment (5).
  EXPECT_DOUBLE_EQ(sum(1, u"Charges"_s), 295);
  EXPECT_DOUBLE_EQ(sum(1, u"Payments"_s), 120);
  EXPECT_DOUBLE_EQ(sum(1, u"Unassigned"_s), 25);
  EXPECT_DOUBLE_EQ(sum(3, u"Charges"_s), 11);
  EXPECT_DOUBLE_EQ(sum(3, u"Age30"_s), 11);

  // A charge exactly 30 days old is in the second window; exactly 120 days, in the last.
  const struct {
    QString window;
    double balance;
  } windows[] = {{u"Age30"_s, 100}, {u"Age60"_s, 80}, {u"Age90"_s, 15}, {u"Age120"_s, 20}, {u"Age121"_s, 70}};
  // Each window's balance is amount minus applied. For example, Age60 is 50 (30 days old) plus 40
  // minus 10 (31 days old), which gives 80. Age121 holds the 120-day charge of 70.
  for (const auto& w : windows) EXPECT_DOUBLE_EQ(sum(1, w.window), w.balance) << w.window.toStdString();
}

TEST_P(Queries, UnpostedTotalsAndDues) {
  Recordset unposted = p->open(PatientQueries::unpostedTotalsSQL(p->dialect(), {1, 2}));
  // Only rows with Posted false are counted: charge 3 (40), payment 7 (60) and the X adjustment
  // (5). There is no unposted D.
  ASSERT_EQ(unposted.recordCount(), 1);  // patient 2 has no postings: no row
  EXPECT_EQ(unposted.integer(u"PtNum"_s), 1);
  EXPECT_DOUBLE_EQ(*unposted.number(u"TotChrgs"_s), 40);
  EXPECT_DOUBLE_EQ(*unposted.number(u"TotPmts"_s), 60);
  EXPECT_DOUBLE_EQ(*unposted.number(u"TotCredits"_s), 5);
  EXPECT_DOUBLE_EQ(*unposted.number(u"TotDebits"_s), 0);

  Recordset dues = p->open(PatientQueries::duesSQL({2, 1}));
  ASSERT_EQ(dues.recordCount(), 1);
  EXPECT_EQ(dues.integer(u"PtNum"_s), 1);
  // Ins1Due is 10 less than the 206 the Ins1 column holds across patient 1's rows, and Ins2Due is
  // 10 less than the column's 27.
  EXPECT_DOUBLE_EQ(*dues.number(u"Ins1Due"_s), 196);
  EXPECT_DOUBLE_EQ(*dues.number(u"Ins2Due"_s), 17);
  // Equal to the sum of the PtNt column: 10+5+5+20+7+15.
  EXPECT_DOUBLE_EQ(*dues.number(u"PatientDue"_s), 62);
  EXPECT_DOUBLE_EQ(*dues.number(u"OtherDue"_s), 0);
}

// Creates one copy of each TEST_P per engine, each named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, Queries, ::testing::ValuesIn(stelvan::testing::kEngines),
                         stelvan::testing::engineName);
