// A failed check shows our values as a person reads them.

#include "core/Failure.h"
#include "core/Length.h"

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace stelvan;

// Each row pairs what PrintToString gives for a value with the readable text expected, through the
// printers in support/Printers.h.
TEST(Printers, FailedChecksShowTextNotBytes) {
  // Null and invalid values print as words rather than empty text, so a failure tells them from
  // empty values.
  const struct {
    std::string printed;
    std::string expected;
  } cases[] = {
      {::testing::PrintToString(QStringLiteral("Reno, NV")), "\"Reno, NV\""},
      {::testing::PrintToString(QString()), "null QString"},
      {::testing::PrintToString(QByteArray("a\r\nb")), "\"a\\r\\nb\""},
      {::testing::PrintToString(QDate(2026, 12, 13)), "2026-12-13"},
      {::testing::PrintToString(QDate()), "invalid QDate"},
      {::testing::PrintToString(QVariant(42)), "int(\"42\")"},
      {::testing::PrintToString(QVariant()), "invalid QVariant"},
      {::testing::PrintToString(Length::inches(2.625)), "3780000 units (2.625 in)"},
      {::testing::PrintToString(Failure{
           .reason = QStringLiteral("no such stock"), .file = QStringLiteral("Labels.xml"), .line = 3, .number = 13}),
       "Failure{\"no such stock\" in \"Labels.xml\":3 #13}"},
  };
  // A failing row shows both strings, since both are std::string.
  for (const auto& c : cases) EXPECT_EQ(c.printed, c.expected);
}
