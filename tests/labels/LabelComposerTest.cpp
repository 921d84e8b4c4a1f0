#include "labels/LabelComposer.h"
#include "labels/LabelReport.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace stelvan;

namespace {

QString compose(const LabelContent& o, const QMap<QString, QString>& fields, const QString& dob = {}) {
  return composeLabel(
      o, [&](const QString& f) { return fields.value(f); }, [&](const QString&) { return dob; });
}

const QMap<QString, QString> kPatient = {{"PtNum", "12345"},
                                         {"Title1", "Dr."},
                                         {"FirstNam", "Mary"},
                                         {"MidInit", "K"},
                                         {"LastNam", "O'Brien"},
                                         {"Address1", "12 Oak Ave"},
                                         {"Address2", ""},
                                         {"City", "Boise"},
                                         {"State", "ID"},
                                         {"ZIP", "837021234"},
                                         {"HomPhone", "(800) 555-1234"}};

}  // namespace

TEST(FirstLabelPosition, FromRowAndColumn) {
  const int cases[][4] = {{2, 2, 3, 5}, {1, 3, 3, 3}, {0, 1, 3, 1}, {1, 1, 3, 1}, {3, 1, 2, 5}, {10, 3, 3, 30}};
  for (const auto& c : cases) EXPECT_EQ(LabelReport::firstLabelPosition(c[0], c[1], c[2]), c[3]) << c[0] << "," << c[1];
}

TEST(MaskZip, NineAndFiveDigits) {
  const char* cases[][2] = {{"837021234", "83702-1234"}, {"83702", "83702"},
                            {" 83702 ", "83702"},        {"1234", "1234"},
                            {"837021", "83-7021"},       {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(maskZip(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

TEST(ComposeLabel, PatientLinesAndExtras) {
  struct Case {
    const char* what;
    LabelContent options;
    QString dob;
    QString expected;
  };
  LabelContent plain;
  LabelContent lastFirst;
  lastFirst.lastNameFirst = true;
  LabelContent acctPhone;
  acctPhone.printAcctNum = true;
  acctPhone.printPhone = true;
  LabelContent acctDobPhone = acctPhone;
  acctDobPhone.printDOB = true;
  LabelContent noAddress;
  noAddress.excludeAddress = true;
  noAddress.printPhone = true;
  LabelContent tall;
  tall.blankFirstLine = true;
  const Case cases[] = {
      {"three lines without address 2", plain, {}, "Dr. Mary K O'Brien\r\n12 Oak Ave\r\nBoise, ID 83702-1234\r\n"},
      {"last name first", lastFirst, {}, "O'Brien, Dr. Mary K\r\n12 Oak Ave\r\nBoise, ID 83702-1234\r\n"},
      {"account and phone on one line",
       acctPhone,
       {},
       "Dr. Mary K O'Brien\r\n12 Oak Ave\r\nBoise, ID 83702-1234\r\n12345 (800)555-1234"},
      {"account and date break before the phone", acctDobPhone, "03/15/1980",
       "Dr. Mary K O'Brien\r\n12 Oak Ave\r\nBoise, ID 83702-1234\r\n12345 03/15/1980\r\n(800)555-1234"},
      {"name only", noAddress, {}, "Dr. Mary K O'Brien\r\n(800)555-1234"},
      {"a blank first line on tall labels",
       tall,
       {},
       "\r\nDr. Mary K O'Brien\r\n12 Oak Ave\r\nBoise, ID 83702-1234\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(compose(c.options, kPatient, c.dob), c.expected) << c.what;
}

TEST(ComposeLabel, EmptyPartsKeepTheirSeparators) {
  QMap<QString, QString> p = kPatient;
  p["Title1"] = "";
  p["MidInit"] = "";
  p["Address2"] = "Apt 4";
  p["HomPhone"] = "000-0000";
  LabelContent lastFirst;
  lastFirst.lastNameFirst = true;
  lastFirst.printPhone = true;
  EXPECT_EQ(compose(lastFirst, p), "O'Brien, Mary\r\n12 Oak Ave\r\nApt 4\r\nBoise, ID 83702-1234\r\n");
  LabelContent plain;
  EXPECT_TRUE(compose(plain, p).startsWith("Mary O'Brien\r\n"));
  // Names missing parts still print one blank between the parts they have.
  const struct {
    QMap<QString, QString> fields;
    bool lastFirst;
    const char* name;
  } names[] = {{{{"Title1", "Mr."}, {"FirstNam", "Ahmed"}, {"LastNam", "Adams"}}, false, "Mr. Ahmed Adams"},
               {{{"FirstNam", "Jason"}, {"LastNam", "Adams"}}, true, "Adams, Jason"},
               {{{"LastNam", "Adams"}}, true, "Adams"},
               {{{"FirstNam", "Jason"}, {"MidInit", "Q"}, {"LastNam", "Adams"}}, true, "Adams, Jason Q"}};
  for (const auto& n : names) {
    LabelContent c;
    c.lastNameFirst = n.lastFirst;
    c.excludeAddress = true;
    EXPECT_EQ(compose(c, n.fields), QString::fromUtf8(n.name) + "\r\n") << n.name;
  }
}

TEST(ComposeLabel, CarriersAndReferralSources) {
  const QMap<QString, QString> carrier = {{"CorpName", "Aetna"},     {"CorpAddr1", "PO Box 1"}, {"CorpAddr2", "Claims"},
                                          {"Corp_City", "Hartford"}, {"Corp_State", "CT"},      {"Corp_Zip", "06156"},
                                          {"Mnem", "AETNA"},         {"Phone", "8005551234"}};
  LabelContent c;
  c.kind = ListKind::Carriers;
  c.printAcctNum = true;
  c.printPhone = true;
  EXPECT_EQ(compose(c, carrier), "Aetna\r\nPO Box 1\r\nClaims\r\nHartford, CT 06156\r\nAETNA (800)555-1234");

  const QMap<QString, QString> ref = {{"Ref_Last", "Jones"}, {"Ref_First", "Amy"}, {"Ref_Int", "B"},
                                      {"Address", "1 Elm"},  {"City", "Reno"},     {"State", "NV"},
                                      {"Zip", "89501"}};
  LabelContent r;
  r.kind = ListKind::Referrals;
  r.lastNameFirst = true;
  r.printPhone = true;  // referral sources have no phone on the label
  EXPECT_EQ(compose(r, ref), "Jones, Amy B\r\n1 Elm\r\nReno, NV 89501\r\n");
}

TEST(LabelContentFor, EachListKindDecidesWhatItsLabelsShow) {
  LabelJob job;
  job.print = {
      .phone = true, .account = true, .mnemonic = false, .dateOfBirth = true, .lastNameFirst = true, .noAddress = true};
  struct Case {
    ListKind kind;
    bool dob, account, lastFirst;
  };
  const Case cases[] = {{ListKind::Patients, false, true, true},
                        {ListKind::Birthday, true, true, true},
                        {ListKind::Recall, false, true, true},
                        {ListKind::Carriers, false, false, false},  // the mnemonic stands in for the account
                        {ListKind::Referrals, false, false, true}};
  for (const Case& c : cases) {
    job.kind = c.kind;
    const LabelContent content = labelContentFor(job);
    EXPECT_EQ(content.kind, c.kind);
    EXPECT_EQ(content.printDOB, c.dob) << indexOf(c.kind);
    EXPECT_EQ(content.printAcctNum, c.account) << indexOf(c.kind);
    EXPECT_EQ(content.lastNameFirst, c.lastFirst) << indexOf(c.kind);
    EXPECT_TRUE(content.printPhone);
    EXPECT_TRUE(content.excludeAddress);
  }
  job.kind = ListKind::Carriers;
  job.print.mnemonic = true;
  EXPECT_TRUE(labelContentFor(job).printAcctNum);
}
