// A patient's merge fields from a small practice, on both engines: the
// substitutions for what is missing, policies, doctor, appointments, the
// latest diagnoses and the balances.

#include "merge/FieldDictionary.h"
#include "merge/PatientFields.h"
#include "support/PracticeDb.h"

#include <gtest/gtest.h>

using namespace stelvan;
using stelvan::testing::PracticeDb;

namespace {

const QDate kToday(2026, 12, 13);

class Fields : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    p = std::make_unique<PracticeDb>(GetParam());
    ASSERT_TRUE(p->ok()) << p->error().toStdString();
    const QStringList cols = {"PtNum", "LastNam", "FirstNam",  "BirthDay", "HomPhone", "BusPhone",
                              "Doc",   "Psex",    "LastPayDt", "Recall",   "ZIP",      "SSN"};
    // 1: everything; 2: no policies, no postings, born today, a zero payment date.
    p->insert("Identfil", cols,
              {1, "Adams", "Ann", QDate(1970, 3, 9), "7025550100", "", "D1", "M", QDate(2026, 11, 2),
               QDate(2027, 1, 15), "895011234", "123456789"});
    p->insert("Identfil", cols,
              {2, "Baker", "Bob", QDate(1990, 12, 13), "", "", QVariant(), "m", QDate(1899, 12, 30), QVariant(),
               "89501", ""});
    p->insert("InsIdent", {"InsNum", "CorpName", "Mnem", "Phone", "CorpAddr1", "Corp_City", "Ins_Type"},
              {10, "Aetna", "AETNA", "8005550000", "PO Box 1", "Hartford", 5});
    p->insert("InsIdent", {"InsNum", "CorpName", "Mnem", "Phone", "Ins_Type"}, {11, "Humana", "HUM", "", 1});
    const QStringList policy = {"PtNum", "InsOrder", "InsNum", "InsId", "ASSGN", "COPAY", "Percent", "DEDUCT"};
    p->insert("PatIns", policy, {1, 1, 10, "", "n", 20.0, 80.0, 500.0});
    p->insert("PatIns", policy, {1, 2, 11, "H-9", "Y", 0.0, 80.0, 0.0});
    p->insert("PatIns", policy, {2, 2, 11, "H-10", "Y", 0.0, 0.0, 0.0});  // a secondary without a primary
    p->insert("DocIdent", {"Doc", "Typ", "Name", "Title", "Phone"}, {"D1", "A", "Rodriguez", "Dr.", "(702) 555-0199"});
    for (int i = 1; i <= 6; ++i)
      p->insert("Appointment", {"ApptId", "Pid", "StartDate"}, {i, 1, QDateTime(kToday.addDays(7 - i), QTime(9, 30))});
    p->insert("Appointment", {"ApptId", "Pid", "StartDate"}, {7, 1, QDateTime(kToday.addDays(-3), QTime(9, 0))});
    const QStringList post = {"TrNum",  "PtNum", "Typ",  "Amount", "Applied", "Dte",
                              "Posted", "Ins1",  "PtNt", "ICD9_1", "ICD9_2"};
    p->insert("PostFile", post, {1, 1, "C", 100.0, 0.0, kToday.addDays(-30), true, 80.0, 20.0, "J01.9", ""});
    p->insert("PostFile", post, {2, 1, "C", 50.0, 0.0, kToday.addDays(-120), true, 0.0, 50.0, "Z00.0", "I10"});
    p->insert("PostFile", post, {3, 1, "P", 30.0, 10.0, kToday.addDays(-1), false, 0.0, 0.0, "", ""});
    Recordset::execute(p->db(), {QStringLiteral("UPDATE PostFile SET Explan = 'Patnt' WHERE TrNum = 3"), {}});
    dictionary.buildDictionary();
  }

  // The fields of one patient, filled.
  Outcome fill(int ptNum) {
    dictionary.clearData();
    Recordset row = p->open({QStringLiteral("SELECT * FROM Identfil WHERE PtNum = ?"), {ptNum}});
    row.moveFirst();
    PatientFields filler(p->db(), kToday);
    return filler.fill(row, dictionary);
  }
  QString field(const char* name) { return dictionary.item(QLatin1String(name)).Data; }

  std::unique_ptr<PracticeDb> p;
  FieldDictionary dictionary;
};

}  // namespace

TEST_P(Fields, APatientWithEverything) {
  ASSERT_FALSE(fill(1));
  const std::pair<const char*, const char*> expected[] = {
      {"Account", "1"},
      {"Birthday", "03/09/1970"},
      {"Age", "56"},
      {"HomePhone", "(702)555-0100"},
      {"WorkPhone", "Unknown"},
      {"Sex", "Male"},
      {"SSN", "123-45-6789"},
      {"Zip", "89501-1234"},
      {"LastPayDate", "11/02/2026"},
      {"RecallDate", "01/15/2027"},
      {"Ins1Mnem", "AETNA"},
      {"Ins1Assign", "No Assign"},  // the assignment test ignores case
      {"PtIns1Id", "None"},
      {"Ins1Copay", "20.00"},
      {"Ins1Percent", "0.00"},  // copay and percent both set: the copay wins
      {"Ins1Deductible", "500.00"},
      {"Ins1Type", "Group Health"},
      {"Ins1Phone", "(800)555-0000"},
      {"Ins2Mnem", "HUM"},
      {"PtIns2Id", "H-9"},
      {"Ins2Percent", "80.00"},
      {"Ins2Phone", "Unknown"},
      {"Ins2Type", "Medicare"},
      {"DocLastName", "Rodriguez"},
      {"DocPhone", "(702)555-0199"},
      {"ApptStart1", "12/14/2026 9:30 AM"},  // the four earliest of six future ones, in order
      {"ApptStart4", "12/17/2026 9:30 AM"},
      {"ICD91", "Z00.0"},  // the charge posted last, whatever its date
      {"ICD92", "I10"},
      {"ICD93", ""},
      {"Age30", "    0.00"},  // exactly 30 days old: the next window
      {"Age60", "  100.00"},
      {"Age120", "    0.00"},
      {"Age120p", "   50.00"},  // exactly 120 days old: over 120
      {"TotalCharges", "  150.00"},
      {"TotalPayments", "   30.00"},
      {"TotalAging", "  120.00"},
      {"UnassignedPmts", "   20.00"},
      {"PatientDue", "50.00"},  // 70 of shares less the 20 unapplied of the patient's payment
      {"Ins1Due", "80.00"},
      {"UnpostedPayments", "   30.00"},
      {"UnpostedCharges", "    0.00"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(field(name), QString::fromUtf8(value)) << name;
}

TEST_P(Fields, APatientWithNothingReadsAsNoneAndZero) {
  ASSERT_FALSE(fill(2));
  const std::pair<const char*, const char*> expected[] = {
      {"Ins1Mnem", "None"},           {"Ins1Assign", "N/A"},   {"PtIns1Id", ""},           {"Ins1Name", ""},
      {"Ins1Copay", "0.00"},          {"Ins2Percent", "0.00"}, {"Ins2Mnem", "HUM"},        {"Ins2Grp", ""},
      {"HomePhone", "Unknown"},       {"Sex", "Female"},       {"LastPayDate", ""},        {"Age", "36"},
      {"PatientDue", "0.00"},         {"OtherDue", "0.00"},    {"TotalAging", "    0.00"}, {"Age120p", "    0.00"},
      {"UnpostedDebits", "    0.00"}, {"ApptStart1", ""},      {"DocLastName", ""},        {"RecallDate", ""},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(field(name), QString::fromUtf8(value)) << name;
}

TEST_P(Fields, ABirthDateStillToComeHasNoAge) {
  Recordset::execute(p->db(), {QStringLiteral("UPDATE Identfil SET BirthDay = ? WHERE PtNum = 2"),
                               {p->dialect().dateValue(QDate(9999, 12, 31))}});
  ASSERT_FALSE(fill(2));
  EXPECT_EQ(field("Age"), QString());
}

TEST_P(Fields, ACarrierTypeThatIsNoNumberStopsTheFilling) {
  Recordset::execute(p->db(), {QStringLiteral("UPDATE InsIdent SET Ins_Type = NULL WHERE InsNum = 11"), {}});
  ASSERT_FALSE(fill(1));
  EXPECT_EQ(field("Ins2Type"), QString());  // no type: none shown
  EXPECT_EQ(field("ApptStart1"), QStringLiteral("12/14/2026 9:30 AM"));
  if (GetParam() == "sqlite") {  // a column the server types as a number cannot hold letters
    Recordset::execute(p->db(), {QStringLiteral("UPDATE InsIdent SET Ins_Type = 'HMO' WHERE InsNum = 10"), {}});
    const Outcome failed = fill(1);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->reason.contains(QStringLiteral("patient 1"))) << failed->reason.toStdString();
    EXPECT_TRUE(failed->reason.contains(QStringLiteral("\"HMO\""))) << failed->reason.toStdString();
  }
}

TEST(PatientFieldForms, AgesAndMoney) {
  EXPECT_EQ(PatientFields::ageInYears(QDate(1990, 12, 13), QDate(2026, 12, 13)), 36);
  EXPECT_EQ(PatientFields::ageInYears(QDate(1990, 12, 14), QDate(2026, 12, 13)), 35);
  EXPECT_EQ(PatientFields::ageInYears(QDate(2000, 2, 29), QDate(2025, 2, 28)), 24);
  EXPECT_EQ(PatientFields::ageInYears(QDate(2000, 2, 29), QDate(2025, 3, 1)), 25);
  EXPECT_EQ(PatientFields::paddedMoney(12.5), QStringLiteral("   12.50"));
  EXPECT_EQ(PatientFields::money(-3), QStringLiteral("-3.00"));
  EXPECT_EQ(PatientFields::insuranceTypeName(7), QStringLiteral("Other"));
  EXPECT_EQ(PatientFields::insuranceTypeName(8), QStringLiteral("Medicare*"));
}

INSTANTIATE_TEST_SUITE_P(Engines, Fields, ::testing::ValuesIn(stelvan::testing::kEngines),
                         [](const auto& info) { return info.param; });
