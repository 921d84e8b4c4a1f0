/*
 * Checks stepValue, which steps a start-position text up or down, over a table of cases. Results
 * never go below 1 or above the bound: "5" up with bound 3 gives "3", empty text stepped up gives
 * "2", a bound of 0 gives "0", and "abc" gives "1" and sets notNumber.
 */
#include "view/StartPosition.h"

#include <gtest/gtest.h>

#include "support/Printers.h"

using stelvan::stepValue;

TEST(StepValue, StaysWithinTheStock) {
  struct Case {
    const char* text;
    bool up;
    int bound;
    const char* expected;
    bool notNumber;
  };
  const Case cases[] = {
      {"10", true, 10, "10", false}, {"1", false, 3, "1", false}, {"5", true, 3, "3", false},
      {"", true, 10, "2", false},    {"3", true, 10, "4", false}, {"3", true, 3, "3", false},
      {"7", true, 0, "0", false},    {"7", false, 0, "0", false}, {"abc", true, 10, "1", true},
  };
  for (const Case& c : cases) {
    // Reset for each case so that a true left over from an earlier case cannot pass a later one.
    bool notNumber = false;
    EXPECT_EQ(stepValue(QString::fromLatin1(c.text), c.up, c.bound, notNumber), QString::fromLatin1(c.expected))
        << c.text;
    EXPECT_EQ(notNumber, c.notNumber) << c.text;
  }
}
