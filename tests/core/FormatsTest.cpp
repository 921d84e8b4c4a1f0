/*
 * Checks the fixed-form text helpers: amounts with two decimals, phone, ZIP and SSN shapes,
 * lenient number parsing and month lengths. The fixture makes the C locale the default before each
 * test, so decimal points and separators do not depend on the machine. The phone, ZIP and SSN
 * checks share one table of function pointer, input and expected text, so a new case is one row,
 * and the input is streamed on failure to name the row that broke.
 */
#include "core/Masked.h"
#include "core/Tools.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace stelvan;

namespace {
struct PosixLocale : ::testing::Test {
  // QLocale::setDefault is process-wide, so a test elsewhere that changes it would otherwise carry
  // its separators into these expectations.
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
};
using Formats = PosixLocale;

TEST_F(Formats, Amounts) {
  EXPECT_EQ(masked::formatAmount(1234.5), QStringLiteral("1234.50"));
  EXPECT_EQ(masked::formatAmount(-3), QStringLiteral("-3.00"));
  // Rounding to two places: 0.004 gives 0.00 and 1234567.891 gives .89, with no thousands
  // separators under the C locale.
  EXPECT_EQ(masked::formatAmount(0.004), QStringLiteral("0.00"));
  EXPECT_EQ(masked::formatAmount(1234567.891), QStringLiteral("1234567.89"));
  // The width pads on the left: 1234.50 is seven characters, so a width of 10 adds three spaces,
  // and a width of 4 is too small but never cuts the text.
  EXPECT_EQ(masked::formatAmountWidth(1234.5, 10), QStringLiteral("   1234.50"));
  EXPECT_EQ(masked::formatAmountWidth(1234.5, 4), QStringLiteral("1234.50"));
}

TEST_F(Formats, TextFormatsTable) {
  struct Case {
    QString (*format)(const QString&);
    const char* input;
    const char* expected;
  };
  // formatPhone dashes 7 digits, wraps 10 trimmed digits as (area)exchange-line, leaves 5 or 11
  // digits as given and turns 3 digits into empty text. cleanPhone keeps the first ten digits,
  // dropping the extension, and gives empty for all zeros. An already dashed ZIP stays as it is.
  const Case cases[] = {
      {Tools::formatPhone, "5551234", "555-1234"},
      {Tools::formatPhone, " 8005551234 ", "(800)555-1234"},
      {Tools::formatPhone, "18005551234", "18005551234"},
      {Tools::formatPhone, "555", ""},
      {Tools::formatPhone, "55512", "55512"},
      {Tools::cleanPhone, "(800) 555-1234", "8005551234"},
      {Tools::cleanPhone, "800.555.1234 x99", "8005551234"},
      {Tools::cleanPhone, "(000) 000-0000", ""},
      {Tools::cleanPhone, "", ""},
      {Tools::formatZip, "12345", "12345"},
      {Tools::formatZip, " 123456789", "12345-6789"},
      {Tools::formatZip, "12345-6789", "12345-6789"},
      {Tools::formatSSN, "123456789", "123-45-6789"},
      {Tools::formatSSN, "12345678", "12345678"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.format(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST_F(Formats, TryParseDouble) {
  // n starts at 7 so the failing parse shows the out value is overwritten with 0 rather than left
  // alone.
  double n = 7;
  EXPECT_TRUE(Tools::tryParseDouble(QStringLiteral(" 12.5 "), n));
  EXPECT_EQ(n, 12.5);
  EXPECT_FALSE(Tools::tryParseDouble(QStringLiteral("twelve"), n));
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(Tools::tryParseDouble(QVariant(3), n));
  EXPECT_EQ(n, 3);
}

TEST_F(Formats, DaysInMonth) {
  struct Case {
    int month, year, days;
  };
  // February covers the leap rules: a year divisible by 400 is leap, a century year that is not is
  // not, any other year divisible by 4 is. Month 13 gives 0 days.
  const Case cases[] = {{1, 2023, 31}, {4, 2023, 30}, {2, 2000, 29}, {2, 2024, 29},
                        {2, 1900, 28}, {2, 2023, 28}, {13, 2023, 0}};
  for (const Case& c : cases) {
    // Copies are passed because daysInMonth takes non-const references and may write into them.
    int m = c.month, y = c.year;
    EXPECT_EQ(Tools::daysInMonth(m, y), c.days) << c.month << "/" << c.year;
  }
  // A zero month and year are replaced by the current ones and written back through the
  // references.
  int m = 0, y = 0;
  Tools::daysInMonth(m, y);
  EXPECT_EQ(m, QDate::currentDate().month());  // written back
}

}  // namespace
