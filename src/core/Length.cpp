#include "core/Length.h"

#include <cmath>

namespace stelvan {

Length Length::inches(double value) { return Length(std::llround(value * kPerInch)); }
Length Length::twips(double value) { return Length(std::llround(value * kPerTwip)); }
Length Length::points(double value) { return Length(std::llround(value * kPerPoint)); }

std::optional<Length> Length::parseInches(QStringView text) {
  text = text.trimmed();
  if (text.isEmpty()) return std::nullopt;
  bool negative = false;
  qsizetype i = 0;
  if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
    negative = text[0] == QLatin1Char('-');
    ++i;
  }
  // Digits are gathered as a whole number and a count of decimals, so the
  // conversion to units is one exact integer multiplication and division.
  std::int64_t digits = 0;
  int decimals = 0;
  bool seenPoint = false;
  bool anyDigit = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('.') && !seenPoint) {
      seenPoint = true;
      continue;
    }
    if (!c.isDigit()) return std::nullopt;
    anyDigit = true;
    if (digits > (INT64_MAX / 10) / kPerInch) return std::nullopt;  // too large to place on a sheet
    if (seenPoint && decimals >= 9) continue;                       // beyond any printer's precision
    digits = digits * 10 + c.digitValue();
    if (seenPoint) ++decimals;
  }
  if (!anyDigit) return std::nullopt;
  std::int64_t scale = 1;
  for (int d = 0; d < decimals; ++d) scale *= 10;
  const std::int64_t scaled = digits * kPerInch;
  std::int64_t units = (scaled + scale / 2) / scale;
  return Length(negative ? -units : units);
}

}  // namespace stelvan
