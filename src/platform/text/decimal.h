#pragma once
// Internal to the text module: a double seen as the run time sees it, as at most 15
// significant decimal digits. Format, Round, Str and CStr all work on this form, so that
// 2.345 (stored as 2.34499999...) counts as the exact half it was written as.
#include <string>

namespace vordan::text::detail {

struct Decimal {
  bool negative = false;
  std::string digits;  // significant digits, no leading or trailing zeros; empty for zero
  int point = 0;       // the value is 0.<digits> x 10^point

  // The value to 15 significant digits; error 6 for an infinity or NaN.
  static Decimal of(double value);

  enum class Tie { ToEven, AwayFromZero };
  // Rounded to `decimals` places after the point (decimals >= 0).
  Decimal rounded(int decimals, Tie tie) const;

  bool isZero() const { return digits.empty(); }
  int decimalPlaces() const;  // digits after the point
  // The integer part's digits, "" when it is 0.
  std::string integerDigits() const;
  // Exactly `count` digits after the point (truncating, padding with zeros).
  std::string fractionDigits(int count) const;
  double toDouble() const;
};

}  // namespace vordan::text::detail
