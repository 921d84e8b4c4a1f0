#pragma once
#include <QString>

namespace stelvan::masked {

// "####0.00" trimmed: at least one integer digit, two decimals, no grouping.
QString formatAmount(double amount);
// The same text right-aligned in width characters; a longer text comes back whole.
QString formatAmountWidth(double amount, int width);
// A social security number as the screen shows it unless asked for in full, "•••-••-1234": enough to tell
// two patients apart at the desk, not enough to be of use to anyone else.
QString maskedSsn(const QString& ssn);

}  // namespace stelvan::masked
