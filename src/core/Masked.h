#pragma once
#include <QString>

namespace stelvan::masked {

// "####0.00" trimmed: at least one integer digit, two decimals, no grouping.
QString formatAmount(double amount);
// The same text right-aligned in width characters; a longer text comes back whole.
QString formatAmountWidth(double amount, int width);

}  // namespace stelvan::masked
