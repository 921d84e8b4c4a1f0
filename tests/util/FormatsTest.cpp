/*
 * Checks the amount, phone, ZIP and SSN formatting, number parsing and month lengths of the masked
 * and Tools helpers under the C locale, so the decimal point is '.' whatever default main() set.
 * The tables stream each case's input with its failure, so the failing row can be told apart.
 */
#include "util/Masked.h"
#include "util/Tools.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

using namespace stelvan;

namespace {
struct CLocale : ::testing::Test {
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
};
using Formats = CLocale;
}  // namespace

TEST_F(Formats, Amounts) {
  EXPECT_EQ(masked::FormatAmount(1234.5), QStringLiteral("1234.50"));
  EXPECT_EQ(masked::FormatAmount(-3), QStringLiteral("-3.00"));
  // 0.004 rounds to two decimals as 0.00.
  EXPECT_EQ(masked::FormatAmount(0.004), QStringLiteral("0.00"));
  EXPECT_EQ(masked::FormatAmount(1234567.891), QStringLiteral("1234567.89"));
  // A width of 10 pads on the left to ten characters; a width of 4, smaller than the text, cuts
  // nothing.
  EXPECT_EQ(masked::FormatAmountWidth(1234.5, 10), QStringLiteral("   1234.50"));
  EXPECT_EQ(masked::FormatAmountWidth(1234.5, 4), QStringLiteral("1234.50"));
}

TEST_F(Formats, TextFormatsTable) {
  struct Case {
    // A function pointer per case lets the formatters of one signature share one table.
    QString (*format)(const QString&);
    const char* input;
    const char* expected;
  };
  // Seven digits become 555-1234, and ten digits, once trimmed, become (800)555-1234; eleven or
  // five digits come back unchanged, and three give empty. CleanPhone keeps the ten digits and
  // drops the extension, and all zeros clean to empty.
  const Case cases[] = {
      {Tools::FormatPhone, "5551234", "555-1234"},
      {Tools::FormatPhone, " 8005551234 ", "(800)555-1234"},
      {Tools::FormatPhone, "18005551234", "18005551234"},
      {Tools::FormatPhone, "555", ""},
      {Tools::FormatPhone, "55512", "55512"},
      {Tools::CleanPhone, "(800) 555-1234", "8005551234"},
      {Tools::CleanPhone, "800.555.1234 x99", "8005551234"},
      {Tools::CleanPhone, "(000) 000-0000", ""},
      {Tools::CleanPhone, "", ""},
      {Tools::FormatZip, "12345", "12345"},
      {Tools::FormatZip, " 123456789", "12345-6789"},
      {Tools::FormatZip, "12345-6789", "12345-6789"},
      {Tools::FormatSSN, "123456789", "123-45-6789"},
      {Tools::FormatSSN, "12345678", "12345678"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.format(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST_F(Formats, TryParseDouble) {
  double n = 7;
  EXPECT_TRUE(Tools::TryParseDouble(QStringLiteral(" 12.5 "), n));
  EXPECT_EQ(n, 12.5);
  EXPECT_FALSE(Tools::TryParseDouble(QStringLiteral("twelve"), n));
  // A failed parse writes 0 rather than leaving the earlier 12.5.
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(Tools::TryParseDouble(QVariant(3), n));
  EXPECT_EQ(n, 3);
}

TEST_F(Formats, DaysInMonth) {
  struct Case {
    int month, year, days;
  };
  // 2000 is a leap year as a multiple of 400, 1900 is not as a multiple of 100 only, and month 13
  // gives 0.
  const Case cases[] = {{1, 2023, 31}, {4, 2023, 30}, {2, 2000, 29}, {2, 2024, 29}, {2, 1900, 28}, {2, 2023, 28}, {13, 2023, 0}};
  for (const Case& c : cases) {
    int m = c.month, y = c.year;
    EXPECT_EQ(Tools::DaysInMonth(m, y), c.days) << c.month << "/" << c.year;
  }
  // Zero arguments are passed by reference and filled in from today's date; only the month is
  // checked.
  int m = 0, y = 0;
  Tools::DaysInMonth(m, y);
  EXPECT_EQ(m, QDate::currentDate().month());  // written back
}
