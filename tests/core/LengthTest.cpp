/*
 * Checks that Length turns inch text into twips exactly, at 1440 per inch, and rejects malformed
 * text. It also checks that a position built by multiplying a pitch lands exactly on the expected
 * length, with no floating-point drift.
 */
#include "core/Length.h"

#include <QString>

#include <gtest/gtest.h>

#include "support/Printers.h"

using stelvan::Length;

TEST(Length, InchTextParsesExactly) {
  struct Case {
    const char* text;
    double twips;
  };
  // 2.625 × 1440 = 3780; 0.7874 gives a fractional 1133.856, and surrounding spaces are trimmed.
  const Case cases[] = {{"2.625", 3780},  {"0.1875", 270},      {"1", 1440},
                        {"0.15625", 225}, {"0.7874", 1133.856}, {" 11 ", 15840}};
  for (const Case& c : cases) {
    const auto l = Length::parseInches(QString::fromLatin1(c.text));
    ASSERT_TRUE(l) << c.text;
    EXPECT_DOUBLE_EQ(l->toTwips(), c.twips) << c.text;
  }
  // An empty string, letters, two points, a comma decimal and a lone point all give an empty
  // result.
  for (const char* bad : {"", "abc", "1.2.3", "2,5", "."})
    EXPECT_FALSE(Length::parseInches(QString::fromLatin1(bad))) << bad;
}

TEST(Length, PositionsByMultiplicationDoNotDrift) {
  const Length pitch = *Length::parseInches(u"0.8335");
  // 0.4291 + 12 × 0.8335 = 0.4291 + 10.002 = 10.4311, compared with == so any drift fails.
  const Length origin = *Length::parseInches(u"0.4291");
  // The 13th row of a 65-per-sheet A4 stock, exactly where the maker puts it.
  EXPECT_EQ(origin + pitch * 12, *Length::parseInches(u"10.4311"));
  // 20 twips per point: 10 points give 200.
  EXPECT_EQ(Length::points(10).toTwips(), 200);
}
