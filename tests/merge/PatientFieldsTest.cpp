// A patient's merge fields from a small practice, on both engines: the
// substitutions for what is missing, policies, doctor, appointments, the
// latest diagnoses and the balances.

#include "merge/FieldDictionary.h"
#include "merge/PatientFields.h"
#include "support/PracticeDb.h"

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::PracticeDb;

namespace {

// Checks the merge fields PatientFields fills for one patient against a practice database seeded
// for each engine, with kToday fixed so that ages, coming appointments and aging windows come out
// the same on every run. The Fields fixture seeds the rows in SetUp. Each test then calls fill,
// which clears the FieldDictionary's data, opens the patient's Identfil row and hands it to
// PatientFields::fill, keeping the damage list it returns. field and damaged read the results
// back. The plain TEST cases call PatientFields' static helpers directly, with no database.
const QDate kToday(2026, 12, 13);

// Parameterised by the engine name passed to PracticeDb, so each TEST_P runs once for every engine
// that the instantiation at the end lists.
class Fields : public ::testing::TestWithParam<std::string> {
 protected:
  // Two patients, two carriers, three policies, one doctor, seven appointments and three postings;
  // every appointment and posting belongs to patient 1. The dictionary is built once per test,
  // after the rows, and fill clears only its data.
  void SetUp() override {
    p = std::make_unique<PracticeDb>(GetParam());
    // Ends the test here with the engine's reason if the database did not open, since every insert
    // below needs it.
    ASSERT_TRUE(p->ok()) << p->error().toStdString();
    const QStringList cols = {u"PtNum"_s, u"LastNam"_s, u"FirstNam"_s,  u"BirthDay"_s, u"HomPhone"_s, u"BusPhone"_s,
                              u"Doc"_s,   u"Psex"_s,    u"LastPayDt"_s, u"Recall"_s,   u"ZIP"_s,      u"SSN"_s};
    // 1: everything; 2: no policies, no postings, born today, a zero payment date.
    p->insert(u"Identfil"_s, cols,
              {1, u"Adams"_s, u"Ann"_s, QDate(1970, 3, 9), u"7025550100"_s, u""_s, u"D1"_s, u"M"_s, QDate(2026, 11, 2),
               QDate(2027, 1, 15), u"895011234"_s, u"123456789"_s});
    // Patient 2's birthday falls on kToday's month and day, so the expected age of 36 counts this
    // year's birthday as reached. The lower-case "m" is expected to read as Female, and the
    // missing doctor and recall as blank.
    p->insert(u"Identfil"_s, cols,
              {2, u"Baker"_s, u"Bob"_s, QDate(1990, 12, 13), u""_s, u""_s, QVariant(), u"m"_s, QDate(1899, 12, 30),
               QVariant(), u"89501"_s, u""_s});
    // Carrier 10 is expected to show its Ins_Type of 5 as "Group Health" and its bare ten-digit
    // phone as "(800)555-0000".
    p->insert(u"InsIdent"_s,
              {u"InsNum"_s, u"CorpName"_s, u"Mnem"_s, u"Phone"_s, u"CorpAddr1"_s, u"Corp_City"_s, u"Ins_Type"_s},
              {10, u"Aetna"_s, u"AETNA"_s, u"8005550000"_s, u"PO Box 1"_s, u"Hartford"_s, 5});
    // Carrier 11's phone is empty, which the first test expects to read as "Unknown" in Ins2Phone.
    p->insert(u"InsIdent"_s, {u"InsNum"_s, u"CorpName"_s, u"Mnem"_s, u"Phone"_s, u"Ins_Type"_s},
              {11, u"Humana"_s, u"HUM"_s, u""_s, 1});
    const QStringList policy = {u"PtNum"_s, u"InsOrder"_s, u"InsNum"_s,  u"InsId"_s,
                                u"ASSGN"_s, u"COPAY"_s,    u"Percent"_s, u"DEDUCT"_s};
    // Patient 1's primary has an empty InsId, which is expected as "None", and a lower-case "n"
    // for ASSGN. It also has both a copay of 20 and a percent of 80.
    p->insert(u"PatIns"_s, policy, {1, 1, 10, u""_s, u"n"_s, 20.0, 80.0, 500.0});
    p->insert(u"PatIns"_s, policy, {1, 2, 11, u"H-9"_s, u"Y"_s, 0.0, 80.0, 0.0});
    // Because patient 2 has no InsOrder 1 row, Ins1Mnem reads "None" while Ins2Mnem still reads
    // "HUM".
    p->insert(u"PatIns"_s, policy, {2, 2, 11, u"H-10"_s, u"Y"_s, 0.0, 0.0, 0.0});  // a secondary without a primary
    // The stored phone has a space after the area code that the expected DocPhone of
    // "(702)555-0199" no longer has.
    p->insert(u"DocIdent"_s, {u"Doc"_s, u"Typ"_s, u"Name"_s, u"Title"_s, u"Phone"_s},
              {u"D1"_s, u"A"_s, u"Rodriguez"_s, u"Dr."_s, u"(702) 555-0199"_s});
    // 7 - i puts appointment 1 six days after kToday and appointment 6 one day after, so they are
    // inserted latest first. ApptStart1 at kToday+1 and ApptStart4 at kToday+4 can only be met by
    // ordering on the start time.
    for (int i = 1; i <= 6; ++i)
      p->insert(u"Appointment"_s, {u"ApptId"_s, u"Pid"_s, u"StartDate"_s},
                {i, 1, QDateTime(kToday.addDays(7 - i), QTime(9, 30))});
    // Three days before kToday, so it is expected among none of the ApptStart fields.
    p->insert(u"Appointment"_s, {u"ApptId"_s, u"Pid"_s, u"StartDate"_s},
              {7, 1, QDateTime(kToday.addDays(-3), QTime(9, 0))});
    const QStringList post = {u"TrNum"_s,  u"PtNum"_s, u"Typ"_s,  u"Amount"_s, u"Applied"_s, u"Dte"_s,
                              u"Posted"_s, u"Ins1"_s,  u"PtNt"_s, u"ICD9_1"_s, u"ICD9_2"_s};
    // 30 days old and expected in Age60, not Age30. Its shares, 80 for insurance and 20 for the
    // patient, give Ins1Due 80.00 and part of PatientDue.
    p->insert(u"PostFile"_s, post,
              {1, 1, u"C"_s, 100.0, 0.0, kToday.addDays(-30), true, 80.0, 20.0, u"J01.9"_s, u""_s});
    // 120 days old, so its 50 lands in Age120p. It is inserted after charge 1, so although it is
    // older, its Z00.0 and I10 are the expected ICD91 and ICD92. Patient shares total 20 + 50 =
    // 70, and charges total 100 + 50 = 150.
    p->insert(u"PostFile"_s, post,
              {2, 1, u"C"_s, 50.0, 0.0, kToday.addDays(-120), true, 0.0, 50.0, u"Z00.0"_s, u"I10"_s});
    // An unposted payment of 30 with 10 applied: TotalPayments and UnpostedPayments are 30,
    // UnassignedPmts is 30 - 10 = 20, and TotalAging is 150 - 30 = 120.
    p->insert(u"PostFile"_s, post, {3, 1, u"P"_s, 30.0, 10.0, kToday.addDays(-1), false, 0.0, 0.0, u""_s, u""_s});
    // Sets Explan on payment 3 alone. The expected PatientDue of 70 - 20 = 50 counts its unapplied
    // 20 as the patient's.
    Recordset::execute(p->db(), {QStringLiteral("UPDATE PostFile SET Explan = 'Patnt' WHERE TrNum = 3"), {}});
    dictionary.buildDictionary();
  }

  // The fields of one patient, filled.
  Outcome fill(int ptNum) {
    // Clears the values of any earlier fill, because a test that fills twice must not read values
    // left over from the first fill.
    dictionary.clearData();
    // The patient number is bound as a parameter. moveFirst below places the recordset on that row
    // before PatientFields reads it.
    Recordset row = p->open({QStringLiteral("SELECT * FROM Identfil WHERE PtNum = ?"), {ptNum}});
    row.moveFirst();
    // Built with kToday rather than the clock, so ages and aging windows are measured from the
    // same day on every run.
    PatientFields filler(p->db(), kToday);
    const Result<QList<PatientFields::Damage>> filled = filler.fill(row, dictionary);
    // A failed fill returns its failure and leaves damage as the last successful fill left it.
    if (!filled) return filled.failure();
    damage = *filled;
    return std::nullopt;
  }
  // The fields the last fill left blank for damaged data, each with why.
  QStringList damaged() const {
    // Each entry reads "field: why", in the order fill reported it; the tests compare whole lists,
    // so that order is part of what they check.
    QStringList named;
    for (const PatientFields::Damage& d : damage) named << d.field + QStringLiteral(": ") + d.why;
    return named;
  }
  QList<PatientFields::Damage> damage;
  // Reads the dictionary item's data as filled; a name the fill left empty gives an empty string.
  QString field(const char* name) { return dictionary.item(QLatin1String(name)).data; }

  std::unique_ptr<PracticeDb> p;
  FieldDictionary dictionary;
};

}  // namespace

// The expected balances come from the three postings traced in SetUp.
TEST_P(Fields, APatientWithEverything) {
  ASSERT_TRUE(fill(1).ok());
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
  // Streams the field's name after each mismatch, so a failure names the field it is about.
  for (const auto& [name, value] : expected) EXPECT_EQ(field(name), QString::fromUtf8(value)) << name;
}

// Patient 2 has no doctor, postings or appointments, and has only a secondary policy.
TEST_P(Fields, APatientWithNothingReadsAsNoneAndZero) {
  ASSERT_TRUE(fill(2).ok());
  const std::pair<const char*, const char*> expected[] = {
      {"Ins1Mnem", "None"},           {"Ins1Assign", "N/A"},   {"PtIns1Id", ""},           {"Ins1Name", ""},
      {"Ins1Copay", "0.00"},          {"Ins2Percent", "0.00"}, {"Ins2Mnem", "HUM"},        {"Ins2Grp", ""},
      {"HomePhone", "Unknown"},       {"Sex", "Female"},       {"LastPayDate", ""},        {"Age", "36"},
      {"PatientDue", "0.00"},         {"OtherDue", "0.00"},    {"TotalAging", "    0.00"}, {"Age120p", "    0.00"},
      {"UnpostedDebits", "    0.00"}, {"ApptStart1", ""},      {"DocLastName", ""},        {"RecallDate", ""},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(field(name), QString::fromUtf8(value)) << name;
}

// The date is passed through the engine's dialect so that each engine stores it as a date.
TEST_P(Fields, ABirthDateStillToComeHasNoAge) {
  Recordset::execute(p->db(), {QStringLiteral("UPDATE Identfil SET BirthDay = ? WHERE PtNum = 2"),
                               {p->dialect().dateValue(QDate(9999, 12, 31))}});
  ASSERT_TRUE(fill(2).ok());
  // A birth date after kToday gives an empty Age rather than a negative number.
  EXPECT_EQ(field("Age"), QString());
}

TEST_P(Fields, DamagedDataLeavesItsFieldsBlankAndIsNamed) {
  // A NULL type on carrier 11 gives an empty Ins2Type without counting as damage.
  Recordset::execute(p->db(), {QStringLiteral("UPDATE InsIdent SET Ins_Type = NULL WHERE InsNum = 11"), {}});
  ASSERT_TRUE(fill(1).ok());
  EXPECT_EQ(field("Ins2Type"), QString());  // no type: none shown, and nothing is damaged
  EXPECT_TRUE(damage.isEmpty());

  // A doctor and a carrier that are gone: their fields are blank, every other field is filled.
  Recordset::execute(p->db(), {QStringLiteral("DELETE FROM DocIdent"), {}});
  // Points patient 1's secondary policy at a carrier number that has no InsIdent row.
  Recordset::execute(p->db(), {QStringLiteral("UPDATE PatIns SET InsNum = 99 WHERE PtNum = 1 AND InsOrder = 2"), {}});
  // The carrier's entry comes before the doctor's, the order in which fill is expected to report
  // them.
  QStringList expected = {QStringLiteral("Ins2Name: the secondary carrier 99 is not in the database"),
                          QStringLiteral("DocCode: the doctor D1 is not in the database")};
  // Only on sqlite are the unreadable values written. Their entries go around the two above:
  // Birthday and Age first, and Ins1Type and RecallDate last.
  if (GetParam() == "sqlite") {  // columns the server types as numbers and dates cannot hold letters
    Recordset::execute(p->db(), {QStringLiteral("UPDATE InsIdent SET Ins_Type = 'HMO' WHERE InsNum = 10"), {}});
    Recordset::execute(p->db(), {QStringLiteral("UPDATE Identfil SET BirthDay = '31/02/1970', Recall = 'soon' "
                                                "WHERE PtNum = 1"),
                                 {}});
    expected = QStringList{QStringLiteral("Birthday: \"31/02/1970\" is no date"),
                           QStringLiteral("Age: \"31/02/1970\" is no date")} +
               expected +
               QStringList{QStringLiteral("Ins1Type: carrier 10 has the insurance type \"HMO\", which is no number"),
                           QStringLiteral("RecallDate: \"soon\" is no date")};
  }
  ASSERT_TRUE(fill(1).ok());
  // Compared as lists, so the order of the entries matters as well as their wording.
  EXPECT_EQ(damaged(), expected);
  EXPECT_EQ(field("DocLastName"), QString());
  // The missing carrier's mnemonic reads "None", as with no policy at all.
  EXPECT_EQ(field("Ins2Mnem"), QStringLiteral("None"));
  EXPECT_EQ(field("Ins1Mnem"), QStringLiteral("AETNA"));
  EXPECT_EQ(field("ApptStart1"), QStringLiteral("12/14/2026 9:30 AM"));
  // On sqlite the "HMO" type leaves Ins1Type blank; elsewhere carrier 10 keeps its type of 5.
  EXPECT_EQ(field("Ins1Type"), GetParam() == "sqlite" ? QString() : QStringLiteral("Group Health"));
}

TEST_P(Fields, EveryFieldTheTableFillsIsFilledForAPatientWithEverything) {
  // A patient with every column and every lookup in place: policies on carriers with whole rows, a
  // doctor, a bill-to-other party, a referral source, four coming appointments and a charge with four
  // diagnoses.
  p->insert(
      u"Identfil"_s,
      {u"PtNum"_s,     u"LastNam"_s,  u"FirstNam"_s,  u"MidInit"_s,   u"Title1"_s,     u"Address1"_s, u"Address2"_s,
       u"City"_s,      u"State"_s,    u"ZIP"_s,       u"Remark"_s,    u"BirthDay"_s,   u"HomPhone"_s, u"BusPhone"_s,
       u"Phone_ext"_s, u"Doc"_s,      u"Autobill"_s,  u"Refnum"_s,    u"SSN"_s,        u"Psex"_s,     u"Stat"_s,
       u"Student"_s,   u"PtStatus"_s, u"LastPayDt"_s, u"LastChgDt"_s, u"LastBillDt"_s, u"SpousNam"_s, u"Recall"_s},
      {3,
       u"Cole"_s,
       u"Cara"_s,
       u"J"_s,
       u"Ms."_s,
       u"1 Elm St"_s,
       u"Apt 2"_s,
       u"Reno"_s,
       u"NV"_s,
       u"89501"_s,
       u"Prefers mornings"_s,
       QDate(1980, 5, 6),
       u"7025550111"_s,
       u"7025550122"_s,
       u"12"_s,
       u"D2"_s,
       p->dialect().boolValue(true),
       5,
       u"987654321"_s,
       u"F"_s,
       u"M"_s,
       u"P"_s,
       u"Active"_s,
       QDate(2026, 11, 1),
       QDate(2026, 11, 2),
       QDate(2026, 11, 3),
       u"Carl Cole"_s,
       QDate(2027, 2, 1)});
  const QStringList carrier = {u"InsNum"_s,    u"CorpName"_s,   u"CorpAddr1"_s, u"CorpAddr2"_s,
                               u"Corp_City"_s, u"Corp_State"_s, u"Corp_Zip"_s,  u"Mnem"_s,
                               u"Phone"_s,     u"Contact"_s,    u"Ins_Type"_s};
  p->insert(u"InsIdent"_s, carrier,
            {20, u"Cigna"_s, u"PO Box 20"_s, u"Claims"_s, u"Denver"_s, u"CO"_s, u"80202"_s, u"CIGNA"_s, u"8005550020"_s,
             u"Dana"_s, 6});
  p->insert(u"InsIdent"_s, carrier,
            {21, u"Kaiser"_s, u"PO Box 21"_s, u"Claims"_s, u"Oakland"_s, u"CA"_s, u"94612"_s, u"KAISER"_s,
             u"8005550021"_s, u"Eli"_s, 2});
  const QStringList policy = {u"PtNum"_s,    u"InsOrder"_s, u"InsNum"_s, u"InsId"_s,   u"ASSGN"_s, u"InsGroup"_s,
                              u"Eff_Date"_s, u"Trm_Date"_s, u"COPAY"_s,  u"Percent"_s, u"DEDUCT"_s};
  p->insert(u"PatIns"_s, policy,
            {3, 1, 20, u"C-1"_s, u"Y"_s, u"G-1"_s, QDate(2026, 1, 1), QDate(2026, 12, 31), 25.0, 0.0, 250.0});
  p->insert(u"PatIns"_s, policy,
            {3, 2, 21, u"K-2"_s, u"Y"_s, u"G-2"_s, QDate(2026, 1, 1), QDate(2026, 12, 31), 0.0, 20.0, 100.0});
  p->insert(
      u"DocIdent"_s,
      {u"Doc"_s, u"Typ"_s, u"Name"_s, u"Group_Name"_s, u"FirstName"_s, u"MidInit"_s, u"Title"_s, u"Creds"_s,
       u"Address1"_s, u"Address2"_s, u"City"_s, u"State"_s, u"ZIP"_s, u"Phone"_s, u"num"_s, u"Num1"_s, u"Upin"_s},
      {u"D2"_s, u"A"_s, u"Nash"_s, u"Reno Family"_s, u"Nora"_s, u"B"_s, u"Dr."_s, u"MD"_s, u"9 Main St"_s, u"Suite 4"_s,
       u"Reno"_s, u"NV"_s, u"89502"_s, u"7025550199"_s, u"88-1234567"_s, u"NV12345"_s, u"U12345"_s});
  p->insert(u"BillOthe"_s,
            {u"PtNum"_s, u"FirstNam"_s, u"MidInit"_s, u"Title1"_s, u"LastNam"_s, u"Address1"_s, u"Address2"_s,
             u"City"_s, u"State"_s, u"ZIP"_s, u"Forptnt"_s},
            {3, u"Carl"_s, u"R"_s, u"Mr."_s, u"Cole"_s, u"1 Elm St"_s, u"Apt 2"_s, u"Reno"_s, u"NV"_s, u"89501"_s,
             u"Cara Cole"_s});
  p->insert(u"Ref"_s,
            {u"RefNum"_s, u"Id"_s, u"Ref_Last"_s, u"Ref_First"_s, u"Ref_Int"_s, u"Address"_s, u"City"_s, u"State"_s,
             u"Zip"_s},
            {5, u"R005"_s, u"Ortiz"_s, u"Omar"_s, u"P"_s, u"3 Oak Ave"_s, u"Sparks"_s, u"NV"_s, u"89431"_s});
  for (int i = 1; i <= 4; ++i)
    p->insert(u"Appointment"_s, {u"ApptId"_s, u"Pid"_s, u"StartDate"_s},
              {100 + i, 3, QDateTime(kToday.addDays(i), QTime(10, 0))});
  p->insert(u"PostFile"_s,
            {u"TrNum"_s, u"PtNum"_s, u"Typ"_s, u"Amount"_s, u"Applied"_s, u"Dte"_s, u"Posted"_s, u"ICD9_1"_s,
             u"ICD9_2"_s, u"ICD9_3"_s, u"ICD9_4"_s},
            {100, 3, u"C"_s, 80.0, 0.0, kToday.addDays(-10), true, u"J01.9"_s, u"I10"_s, u"E11.9"_s, u"Z00.0"_s});

  // Patient 3's rows are added to SetUp's own, so fill(3) reads only patient 3's data.
  ASSERT_TRUE(fill(3).ok());
  // The line-break field is filled too: a patient's label breaks its lines itself.
  const QString lineBreak = QStringLiteral("\\n");
  // Every row of the field table is visited. A row with no value function must come out empty, and
  // every other row must come out non-empty, except the line-break field.
  for (const PatientFields::Row& row : PatientFields::rows()) {
    const QString name = QLatin1String(row.name);
    const bool filled = !dictionary.item(name).data.isEmpty();
    if (!row.value) {
      EXPECT_FALSE(filled) << row.name << " is left empty on purpose";
    } else if (name != lineBreak) {
      EXPECT_TRUE(filled) << row.name << " is declared with a value but was left empty";
    }
  }
}

// lookupsFor returns a bit mask; each case's expected value ORs the lookups its fields need.
TEST(PatientFieldLookups, ATemplateReadsOnlyTheLookupsItsFieldsNeed) {
  const struct {
    const char* text;
    unsigned lookups;
  } cases[] = {
      {"[FirstName] [LastName]\n[Age]", 0},  // "[Age" is not the start of "[Age30"
      {"[Age30] [Ins1Due]", PatientFields::BalanceLookup},
      {"[Ins1Name, ][PtIns1Id]", PatientFields::InsuranceLookup},
      {"[DocCity, ][RefZip]", PatientFields::DoctorLookup | PatientFields::ReferralLookup},
      {"[ApptStart1] [ICD92] [BOZip]",
       PatientFields::AppointmentLookup | PatientFields::LatestChargeLookup | PatientFields::BillToOtherLookup},
      {"[ApptStart] [LastPayAmount]", 0},  // fields left empty need nothing
  };
  // Each case's text is streamed on failure so the failing template is named.
  for (const auto& c : cases) EXPECT_EQ(PatientFields::lookupsFor(QLatin1String(c.text)), c.lookups) << c.text;
}

TEST(PatientFieldForms, AgesAndMoney) {
  EXPECT_EQ(PatientFields::ageInYears(QDate(1990, 12, 13), QDate(2026, 12, 13)), 36);
  // One day before the birthday, the age is still 35.
  EXPECT_EQ(PatientFields::ageInYears(QDate(1990, 12, 14), QDate(2026, 12, 13)), 35);
  // A birthday on February 29 has not been reached by February 28 of a non-leap year (24), but has
  // been by March 1 (25).
  EXPECT_EQ(PatientFields::ageInYears(QDate(2000, 2, 29), QDate(2025, 2, 28)), 24);
  EXPECT_EQ(PatientFields::ageInYears(QDate(2000, 2, 29), QDate(2025, 3, 1)), 25);
  // paddedMoney right-aligns two decimals in eight characters, while money has no padding and
  // keeps the minus sign.
  EXPECT_EQ(PatientFields::paddedMoney(12.5), QStringLiteral("   12.50"));
  EXPECT_EQ(PatientFields::money(-3), QStringLiteral("-3.00"));
  EXPECT_EQ(PatientFields::insuranceTypeName(7), QStringLiteral("Other"));
  EXPECT_EQ(PatientFields::insuranceTypeName(8), QStringLiteral("Medicare*"));
}

// Runs every Fields test once for each engine in kEngines, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, Fields, ::testing::ValuesIn(stelvan::testing::kEngines),
                         stelvan::testing::engineName);
