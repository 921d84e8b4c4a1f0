// Every statement the component sends, answered alike by both engines on a
// small practice whose answers are known.

#include "labels/LabelQueries.h"
#include "merge/PatientQueries.h"
#include "support/PracticeDb.h"

#include <gtest/gtest.h>

using namespace stelvan;
using stelvan::testing::PracticeDb;

namespace {

const QDate kToday(2026, 12, 13);

QStringList column(Recordset rs, const char* field) {
  QStringList out;
  for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) out << rs.text(QLatin1String(field));
  return out;
}

class Queries : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    p = std::make_unique<PracticeDb>(GetParam());
    ASSERT_TRUE(p->ok()) << p->error().toStdString();
    const QStringList pat = {"PtNum", "LastNam", "FirstNam", "BirthDay", "Recall"};
    p->insert("Identfil", pat, {1, "Smith", "John", QDate(1980, 3, 15), QDate(2026, 12, 1)});
    p->insert("Identfil", pat, {2, "O'Brien", "Mary", QDate(1975, 3, 31), QDate(2026, 12, 31)});
    p->insert("Identfil", pat, {3, "Adams", "Zoë", QDate(1990, 4, 1), QDate(2027, 1, 1)});
    p->insert("Identfil", pat, {4, "Zeller", "Raúl", QDate(1980, 3, 1), QDate(2026, 11, 30)});
    p->insert("Identfil", pat,
              {5, "Brown", "Ann", QVariant(QMetaType(QMetaType::QDate)), QVariant(QMetaType(QMetaType::QDate))});

    const QStringList ins = {"InsNum", "CorpName", "Mnem", "Ins_Type"};
    p->insert("InsIdent", ins, {20, "Blue Cross", "BCBS", 5});
    p->insert("InsIdent", ins, {10, "Aetna", "AETNA", 5});
    const QStringList ref = {"RefNum", "Id", "Ref_Last", "Ref_First"};
    p->insert("Ref", ref, {7, "R007", "Jones", "Amy"});
    p->insert("Ref", ref, {8, "R008", "Abel", "Carl"});
    const QStringList pol = {"PtNum", "InsOrder", "InsNum", "InsId", "ASSGN"};
    p->insert("PatIns", pol, {1, 1, 10, "W100", "n"});
    p->insert("PatIns", pol, {1, 2, 20, "W200", "Y"});
    const QStringList doc = {"Doc", "Typ", "Name"};
    p->insert("DocIdent", doc, {"JMS", "A", "Stevens"});
    p->insert("DocIdent", doc, {"JMS", "B", "Stevens Billing"});
    p->insert("BillOthe", {"PtNum", "LastNam", "Forptnt"}, {1, "Smith", "John Smith"});
    const QStringList appt = {"ApptId", "Pid", "StartDate"};
    p->insert("Appointment", appt, {1, 1, QDateTime(kToday, QTime(9, 0))});
    p->insert("Appointment", appt, {2, 1, QDateTime(kToday.addDays(-1), QTime(10, 0))});
    p->insert("Appointment", appt, {3, 1, QDateTime(QDate(2027, 1, 5), QTime(8, 30))});
    p->insert("Appointment", appt, {4, 1, QDateTime(QDate(2026, 12, 20), QTime(14, 15))});

    const QStringList post = {"TrNum",  "PtNum", "Typ",  "Amount", "Applied", "Dte",   "Posted",
                              "Explan", "Ins1",  "Ins2", "PtNt",   "Other",   "ICD9_1"};
    auto add = [&](int tr, const char* typ, double amount, double applied, int daysAgo, bool posted, const char* explan,
                   double i1, double i2, double pt, const char* icd) {
      p->insert("PostFile", post,
                {tr, 1, typ, amount, applied, kToday.addDays(-daysAgo), posted, explan, i1, i2, pt, 0.0,
                 icd ? QVariant(icd) : QVariant(QMetaType(QMetaType::QString))});
    };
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
  const SqlStatement one = buildLabelSQL(ListKind::Patients, 2);
  EXPECT_EQ(one.text, QStringLiteral("SELECT * FROM Identfil WHERE PtNum=? ORDER BY Lastnam"));
  EXPECT_EQ(column(p->open(one), "LastNam"), QStringList{"O'Brien"});
  EXPECT_EQ(column(p->open(buildLabelSQL(ListKind::Patients)), "LastNam"),
            (QStringList{"Adams", "Brown", "O'Brien", "Smith", "Zeller"}));

  const SqlStatement carrier = buildLabelSQL(ListKind::Carriers, 20);
  EXPECT_EQ(carrier.text,
            QStringLiteral("SELECT CorpName, CorpAddr1, CorpAddr2, Corp_City, Corp_State, Corp_Zip, Mnem, Phone "
                           "FROM InsIdent WHERE InsIdent.InsNum=? ORDER BY CorpName"));
  EXPECT_EQ(column(p->open(carrier), "corpname"), QStringList{"Blue Cross"});
  EXPECT_EQ(column(p->open(buildLabelSQL(ListKind::Carriers)), "CorpName"), (QStringList{"Aetna", "Blue Cross"}));

  const SqlStatement referral = buildLabelSQL(ListKind::Referrals, 8);
  EXPECT_EQ(referral.text,
            QStringLiteral("SELECT Id, Ref_Last, Ref_First, Ref_Int, Address, City, State, Zip FROM Ref  "
                           "WHERE Ref.RefNum=? ORDER BY Ref_Last"));
  EXPECT_EQ(column(p->open(referral), "Ref_Last"), QStringList{"Abel"});
  EXPECT_TRUE(p->open(buildLabelSQL(ListKind::Patients, 999)).isEmpty());
}

TEST_P(Queries, BirthdayMonthWithAndWithoutYears) {
  const SqlDialect& d = p->dialect();
  const QDate march(2000, 3, 20);
  EXPECT_EQ(column(p->open(birthdayListSQL(d, march, false, {}, {})), "LastNam"),
            (QStringList{"O'Brien", "Smith", "Zeller"}));
  EXPECT_EQ(column(p->open(birthdayListSQL(d, march, true, QDate(1976, 7, 11), QDate(1980, 1, 1))), "LastNam"),
            (QStringList{"Smith", "Zeller"}));
  EXPECT_EQ(column(p->open(birthdayListSQL(d, march, true, QDate(1975, 1, 1), QDate(1975, 12, 31))), "LastNam"),
            QStringList{"O'Brien"});
  EXPECT_TRUE(p->open(birthdayListSQL(d, QDate(2000, 5, 1), false, {}, {})).isEmpty());
}

TEST_P(Queries, RecallMonthAndItsClearing) {
  const SqlDialect& d = p->dialect();
  EXPECT_EQ(column(p->open(recallListSQL(d, QDate(2026, 12, 17))), "LastNam"), (QStringList{"O'Brien", "Smith"}));
  EXPECT_EQ(column(p->open(recallListSQL(d, QDate(2027, 1, 31))), "LastNam"), QStringList{"Adams"});
  const SqlStatement clear = clearRecallSQL(d, QDate(2026, 12, 17));
  EXPECT_EQ(clear.text, QStringLiteral("UPDATE IdentFil SET Recall = NULL  WHERE Recall >= ? AND Recall < ?"));
  EXPECT_EQ(Recordset::execute(p->db(), clear), 2);
  Recordset left = p->open({QStringLiteral("SELECT PtNum FROM Identfil WHERE Recall IS NOT NULL ORDER BY PtNum"), {}});
  EXPECT_EQ(column(left, "PtNum"), (QStringList{"3", "4"}));
  // The last month a date can name has no next month to end at.
  Recordset::execute(
      p->db(), {QStringLiteral("UPDATE Identfil SET Recall = ? WHERE PtNum = 3"), {d.dateValue(QDate(9999, 12, 31))}});
  EXPECT_EQ(column(p->open(recallListSQL(d, QDate(9999, 12, 1))), "PtNum"), QStringList{"3"});
  EXPECT_EQ(p->open(recallCountSQL(d, QDate(9999, 12, 31))).integer("n"), 1);
}

TEST_P(Queries, PatientLookups) {
  const SqlDialect& d = p->dialect();
  Recordset primary = p->open(PatientQueries::policySQL(1, 1));
  ASSERT_EQ(primary.recordCount(), 1);
  EXPECT_EQ(primary.integer("InsNum"), 10);
  EXPECT_EQ(primary.text("assgn"), QStringLiteral("n"));
  EXPECT_EQ(p->open(PatientQueries::policySQL(2, 1)).integer("InsNum"), 20);
  EXPECT_TRUE(p->open(PatientQueries::policySQL(1, 2)).isEmpty());
  EXPECT_EQ(p->open(PatientQueries::carrierSQL(10)).text("Mnem"), QStringLiteral("AETNA"));
  EXPECT_EQ(column(p->open(PatientQueries::doctorSQL(QStringLiteral("JMS"))), "Name"), QStringList{"Stevens"});
  EXPECT_EQ(p->open(PatientQueries::doctorSQL(QStringLiteral("JMS"))).recordCount(), 1);
  EXPECT_TRUE(p->open(PatientQueries::doctorSQL(QStringLiteral("JMS' OR 'A'='A"))).isEmpty());
  EXPECT_EQ(p->open(PatientQueries::billToOtherSQL(1)).text("Forptnt"), QStringLiteral("John Smith"));
  EXPECT_EQ(p->open(PatientQueries::referralSQL(7)).text("Ref_Last"), QStringLiteral("Jones"));

  Recordset appts = p->open(PatientQueries::appointmentsSQL(d, 1, kToday));
  QList<QDateTime> starts;
  for (; !appts.atEnd(); appts.moveNext()) starts << *appts.dateTime("StartDate");
  EXPECT_EQ(starts, (QList<QDateTime>{QDateTime(kToday, QTime(9, 0)), QDateTime(QDate(2026, 12, 20), QTime(14, 15)),
                                      QDateTime(QDate(2027, 1, 5), QTime(8, 30))}));

  Recordset latest = p->open(PatientQueries::latestChargeSQL(1));
  ASSERT_EQ(latest.recordCount(), 1);
  EXPECT_EQ(latest.integer("TrNum"), 6);
  EXPECT_EQ(latest.text("ICD9_1"), QStringLiteral("786.50"));
  EXPECT_TRUE(p->open(PatientQueries::latestChargeSQL(2)).isEmpty());
}

TEST_P(Queries, LedgerSums) {
  auto sum = [&](qint64 ptNum, const char* field) {
    Recordset rs = p->open(PatientQueries::balancesSQL(p->dialect(), kToday, ptNum));
    EXPECT_EQ(rs.recordCount(), 1);
    return rs.number(QLatin1String(field));
  };
  EXPECT_DOUBLE_EQ(*sum(1, "Charges"), 295);
  EXPECT_DOUBLE_EQ(*sum(1, "Payments"), 120);
  EXPECT_DOUBLE_EQ(*sum(1, "Unassigned"), 25);
  EXPECT_FALSE(sum(2, "Charges"));  // one row, a null sum

  // A charge exactly 30 days old is in the second window; exactly 120 days, in the last.
  const struct {
    const char* window;
    double balance;
  } windows[] = {{"Age30", 100}, {"Age60", 80}, {"Age90", 15}, {"Age120", 20}, {"Age121", 70}};
  for (const auto& w : windows) EXPECT_DOUBLE_EQ(*sum(1, w.window), w.balance) << w.window;
  EXPECT_FALSE(sum(2, "Age30"));
}

TEST_P(Queries, UnpostedTotalsAndDues) {
  Recordset unposted = p->open(PatientQueries::unpostedTotalsSQL(p->dialect(), 1));
  ASSERT_EQ(unposted.recordCount(), 1);
  EXPECT_DOUBLE_EQ(*unposted.number("TotChrgs"), 40);
  EXPECT_DOUBLE_EQ(*unposted.number("TotPmts"), 60);
  EXPECT_DOUBLE_EQ(*unposted.number("TotCredits"), 5);
  EXPECT_DOUBLE_EQ(*unposted.number("TotDebits"), 0);
  EXPECT_TRUE(p->open(PatientQueries::unpostedTotalsSQL(p->dialect(), 2)).isEmpty());  // no postings: no row

  Recordset dues = p->open(PatientQueries::duesSQL(1));
  ASSERT_EQ(dues.recordCount(), 1);
  EXPECT_DOUBLE_EQ(*dues.number("Ins1Due"), 196);
  EXPECT_DOUBLE_EQ(*dues.number("Ins2Due"), 17);
  EXPECT_DOUBLE_EQ(*dues.number("PatientDue"), 62);
  EXPECT_DOUBLE_EQ(*dues.number("OtherDue"), 0);
  Recordset none = p->open(PatientQueries::duesSQL(2));  // no postings: one row of nulls
  ASSERT_EQ(none.recordCount(), 1);
  EXPECT_TRUE(none.isNull("Ins1Due"));
}

INSTANTIATE_TEST_SUITE_P(Engines, Queries, ::testing::ValuesIn(stelvan::testing::kEngines),
                         [](const auto& info) { return info.param; });
