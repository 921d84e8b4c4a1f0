/*
 * Tests how the text of one label is built from a record's fields. The cases cover the first
 * label's position from row and column, ZIP masking, and the line layout of patient, carrier and
 * referral labels under the content options. They also cover which options each list kind takes
 * from a job, and the column row composeLabel fills for a data file. compose feeds composeLabel a
 * field lookup backed by a map and a date-of-birth lookup that returns one fixed value.
 */
#include "labels/LabelComposer.h"
#include "labels/LabelReport.h"

#include <QMap>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;

namespace {

// A field missing from the map comes back empty from QMap::value, which stands for a record
// lacking it.
QString compose(const LabelContent& o, const QMap<QString, QString>& fields, const QString& dob = {}) {
  return composeLabel(
      o, [&](const QString& f) { return fields.value(f); }, [&](const QString&) { return dob; });
}

// The nine-digit ZIP shows masking, the empty Address2 shows a line left out, and the spaced phone
// shows reformatting.
const QMap<QString, QString> kPatient = {{u"PtNum"_s, u"12345"_s},
                                         {u"Title1"_s, u"Dr."_s},
                                         {u"FirstNam"_s, u"Mary"_s},
                                         {u"MidInit"_s, u"K"_s},
                                         {u"LastNam"_s, u"O'Brien"_s},
                                         {u"Address1"_s, u"12 Oak Ave"_s},
                                         {u"Address2"_s, u""_s},
                                         {u"City"_s, u"Boise"_s},
                                         {u"State"_s, u"ID"_s},
                                         {u"ZIP"_s, u"837021234"_s},
                                         {u"HomPhone"_s, u"(800) 555-1234"_s}};

}  // namespace

TEST(FirstLabelPosition, FromRowAndColumn) {
  // Each case is row, column, labels across and the expected position, (row − 1) × across +
  // column; row 2, column 2 of 3 gives 3 + 2 = 5, and row 0 still gives 1.
  const int cases[][4] = {{2, 2, 3, 5}, {1, 3, 3, 3}, {0, 1, 3, 1}, {1, 1, 3, 1}, {3, 1, 2, 5}, {10, 3, 3, 30}};
  for (const auto& c : cases) EXPECT_EQ(LabelReport::firstLabelPosition(c[0], c[1], c[2]), c[3]) << c[0] << "," << c[1];
}

TEST(MaskZip, NineAndFiveDigits) {
  // Blanks are trimmed, and a hyphen goes before the last four digits once there are more than
  // five, so six digits give 83-7021.
  const char* cases[][2] = {{"837021234", "83702-1234"}, {"83702", "83702"},
                            {" 83702 ", "83702"},        {"1234", "1234"},
                            {"837021", "83-7021"},       {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(maskZip(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

TEST(ComposeLabel, PatientLinesAndExtras) {
  struct Case {
    QString what;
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
  // The address block ends in CRLF; extras follow with no final CRLF, the phone loses its inner
  // blank, and account and date of birth share a line ahead of the phone.
  const Case cases[] = {
      {u"three lines without address 2"_s,
       plain,
       {},
       u"Dr. Mary K O'Brien\r\n12 Oak Ave\r\nBoise, ID 83702-1234\r\n"_s},
      {u"last name first"_s, lastFirst, {}, u"O'Brien, Dr. Mary K\r\n12 Oak Ave\r\nBoise, ID 83702-1234\r\n"_s},
      {u"account and phone on one line"_s,
       acctPhone,
       {},
       u"Dr. Mary K O'Brien\r\n12 Oak Ave\r\nBoise, ID 83702-1234\r\n12345 (800)555-1234"_s},
      {u"account and date break before the phone"_s, acctDobPhone, u"03/15/1980"_s,
       u"Dr. Mary K O'Brien\r\n12 Oak Ave\r\nBoise, ID 83702-1234\r\n12345 03/15/1980\r\n(800)555-1234"_s},
      {u"name only"_s, noAddress, {}, u"Dr. Mary K O'Brien\r\n(800)555-1234"_s},
      {u"a blank first line on tall labels"_s,
       tall,
       {},
       u"\r\nDr. Mary K O'Brien\r\n12 Oak Ave\r\nBoise, ID 83702-1234\r\n"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(compose(c.options, kPatient, c.dob), c.expected) << c.what.toStdString();
}

TEST(ComposeLabel, EmptyPartsKeepTheirSeparators) {
  QMap<QString, QString> p = kPatient;
  p[u"Title1"_s] = u""_s;
  p[u"MidInit"_s] = u""_s;
  p[u"Address2"_s] = u"Apt 4"_s;
  // With printPhone set, this phone still prints nothing, so the city line is the last.
  p[u"HomPhone"_s] = u"000-0000"_s;
  LabelContent lastFirst;
  lastFirst.lastNameFirst = true;
  lastFirst.printPhone = true;
  EXPECT_EQ(compose(lastFirst, p), u"O'Brien, Mary\r\n12 Oak Ave\r\nApt 4\r\nBoise, ID 83702-1234\r\n"_s);
  LabelContent plain;
  EXPECT_TRUE(compose(plain, p).startsWith(u"Mary O'Brien\r\n"_s));
  // Names missing parts still print one blank between the parts they have.
  const struct {
    QMap<QString, QString> fields;
    bool lastFirst;
    QString name;
  } names[] = {
      {{{u"Title1"_s, u"Mr."_s}, {u"FirstNam"_s, u"Ahmed"_s}, {u"LastNam"_s, u"Adams"_s}}, false, u"Mr. Ahmed Adams"_s},
      {{{u"FirstNam"_s, u"Jason"_s}, {u"LastNam"_s, u"Adams"_s}}, true, u"Adams, Jason"_s},
      {{{u"LastNam"_s, u"Adams"_s}}, true, u"Adams"_s},
      {{{u"FirstNam"_s, u"Jason"_s}, {u"MidInit"_s, u"Q"_s}, {u"LastNam"_s, u"Adams"_s}}, true, u"Adams, Jason Q"_s}};
  for (const auto& n : names) {
    LabelContent c;
    c.lastNameFirst = n.lastFirst;
    c.excludeAddress = true;
    EXPECT_EQ(compose(c, n.fields), n.name + u"\r\n"_s) << n.name.toStdString();
  }
}

// For a carrier, the mnemonic sits where a patient's account goes, and its ten-digit phone is
// formatted as (800)555-1234.
TEST(ComposeLabel, CarriersAndReferralSources) {
  const QMap<QString, QString> carrier = {{u"CorpName"_s, u"Aetna"_s},   {u"CorpAddr1"_s, u"PO Box 1"_s},
                                          {u"CorpAddr2"_s, u"Claims"_s}, {u"Corp_City"_s, u"Hartford"_s},
                                          {u"Corp_State"_s, u"CT"_s},    {u"Corp_Zip"_s, u"06156"_s},
                                          {u"Mnem"_s, u"AETNA"_s},       {u"Phone"_s, u"8005551234"_s}};
  LabelContent c;
  c.kind = ListKind::Carriers;
  c.printAcctNum = true;
  c.printPhone = true;
  EXPECT_EQ(compose(c, carrier), u"Aetna\r\nPO Box 1\r\nClaims\r\nHartford, CT 06156\r\nAETNA (800)555-1234"_s);

  const QMap<QString, QString> ref = {{u"Ref_Last"_s, u"Jones"_s}, {u"Ref_First"_s, u"Amy"_s}, {u"Ref_Int"_s, u"B"_s},
                                      {u"Address"_s, u"1 Elm"_s},  {u"City"_s, u"Reno"_s},     {u"State"_s, u"NV"_s},
                                      {u"Zip"_s, u"89501"_s}};
  LabelContent r;
  r.kind = ListKind::Referrals;
  r.lastNameFirst = true;
  r.printPhone = true;  // referral sources have no phone on the label
  EXPECT_EQ(compose(r, ref), u"Jones, Amy B\r\n1 Elm\r\nReno, NV 89501\r\n"_s);
}

TEST(LabelContentFor, EachListKindDecidesWhatItsLabelsShow) {
  LabelJob job;
  // One job with every flag but mnemonic set, to show which flags each list kind keeps.
  job.print = {
      .phone = true, .account = true, .mnemonic = false, .dateOfBirth = true, .lastNameFirst = true, .noAddress = true};
  struct Case {
    ListKind kind;
    bool dob, account, lastFirst;
  };
  // Only birthday lists show the date of birth, carriers take mnemonic as their account and keep
  // the name as stored, and referrals keep last name first but show no account.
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

// A data file's row keeps every column the options show, a second address line the record lacks as an empty
// field, so rows with and without one line up.
TEST(ComposeLabel, DataRowsHaveTheSameColumnsWhateverTheRecordLacks) {
  LabelContent options;
  options.printAcctNum = true;
  options.printPhone = true;
  EXPECT_EQ(composedColumns(options),
            (QStringList{u"Name"_s, u"Address 1"_s, u"Address 2"_s, u"City, State ZIP"_s, u"Account"_s, u"Phone"_s}));
  QMap<QString, QString> withSuite = kPatient;
  withSuite[u"Address2"_s] = u"Suite 4"_s;
  // The record without a second address line must still give an empty fourth field, so both rows
  // line up under the same six columns.
  for (const auto& [record, second] : {std::pair{kPatient, u""_s}, std::pair{withSuite, u"Suite 4"_s}}) {
    QStringList row;
    const QMap<QString, QString>& fields = record;  // a lambda cannot take a structured binding in C++20
    composeLabel(
        options, [&](const QString& f) { return fields.value(f); }, [](const QString&) { return QString(); }, &row);
    EXPECT_EQ(row, (QStringList{u"Dr. Mary K O'Brien"_s, u"12 Oak Ave"_s, second, u"Boise, ID 83702-1234"_s, u"12345"_s,
                                u"(800)555-1234"_s}));
  }
  LabelContent referral;
  referral.kind = ListKind::Referrals;
  referral.excludeAddress = true;
  referral.printPhone = true;
  // With the address excluded and no phone on referral labels, the name is the only column.
  EXPECT_EQ(composedColumns(referral), QStringList{u"Name"_s});
}
