#pragma once
// A length on paper or screen, held as a whole number of thousandths of a
// twip. Every catalogue measure (inches with up to four decimals) and every
// point size is exact in this unit, so label positions computed by
// multiplication never drift.

#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace stelvan {

class Length {
 public:
  static constexpr std::int64_t kPerTwip = 1000;
  static constexpr std::int64_t kTwipsPerInch = 1440;
  static constexpr std::int64_t kPerInch = kTwipsPerInch * kPerTwip;
  static constexpr std::int64_t kPerPoint = 20 * kPerTwip;

  constexpr Length() = default;
  static constexpr Length fromUnits(std::int64_t units) { return Length(units); }
  static Length inches(double value);
  static Length twips(double value);
  static Length points(double value);
  // Exact parse of a decimal inch text such as "2.625"; empty when it is not a number.
  static std::optional<Length> parseInches(QStringView text);

  constexpr std::int64_t units() const { return units_; }
  double toTwips() const { return static_cast<double>(units_) / kPerTwip; }
  double toInches() const { return static_cast<double>(units_) / kPerInch; }
  double toPoints() const { return static_cast<double>(units_) / kPerPoint; }
  double toPixels(double dpi) const { return toInches() * dpi; }

  constexpr Length operator+(Length o) const { return Length(units_ + o.units_); }
  constexpr Length operator-(Length o) const { return Length(units_ - o.units_); }
  constexpr Length operator*(std::int64_t n) const { return Length(units_ * n); }
  constexpr auto operator<=>(const Length&) const = default;

 private:
  constexpr explicit Length(std::int64_t units) : units_(units) {}
  std::int64_t units_ = 0;
};

}  // namespace stelvan
