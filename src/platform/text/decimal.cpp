/*
 * Holds a double as at most 15 significant decimal digits: a sign, a digit string and a point
 * position. Rounding works on that form by comparing digit characters, and the result is read back
 * as digit strings or as a double. Both of() and rounded() end in trimTrailingZeros, so digits
 * never ends in '0' and zero is an empty, non-negative form.
 */
#include "platform/text/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/text/runtime_error.h"

namespace vordan::text::detail {
namespace {

constexpr int kSignificantDigits = 15;

// Also clears the sign of a zero result, so a negative value rounded away to nothing is never
// written with a '-'.
void trimTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) {
    d.point = 0;
    d.negative = false;
  }
}

}  // namespace

Decimal Decimal::of(double value) {
  if (!std::isfinite(value)) raise(errors::Overflow);
  Decimal d;
  if (value == 0.0) return d;
  // "d.dddddddddddddde+XX": std::to_chars is exact and does not look at the locale.
  char buffer[64];
  // Precision 14 after the point gives 15 significant digits: 2.345, stored just below it, comes
  // out as "2.34500000000000e+00".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::scientific, kSignificantDigits - 1);
  const char* p = buffer;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; p != result.ptr && *p != 'e'; ++p) {
    if (*p != '.') d.digits += *p;
  }
  int exponent = 0;
  ++p;  // 'e'
  // std::from_chars accepts a '-' but not a '+', so the '+' has to be stepped over.
  if (*p == '+') ++p;
  std::from_chars(p, result.ptr, exponent);
  // The form is 0.<digits> x 10^point, one place above the scientific exponent: "1.5e-03" gives
  // digits "15" and point -2, which is 0.0015.
  d.point = exponent + 1;
  trimTrailingZeros(d);
  return d;
}

int Decimal::decimalPlaces() const { return std::max(0, static_cast<int>(digits.size()) - point); }

Decimal Decimal::rounded(int decimals, Tie tie) const {
  if (decimalPlaces() <= decimals) return *this;
  Decimal r = *this;
  // Example: digits "2345" with point 1 (2.345), rounded to two decimals, keeps "234". The first
  // dropped digit is an exact '5', so AwayFromZero gives 2.35 and ToEven gives 2.34, because the
  // kept '4' is even.
  const int keep = point + decimals;  // digits that stay
  if (keep < 0) return Decimal{};     // below half a unit of the last place
  const char first = digits[static_cast<std::size_t>(keep)];
  const bool restNonZero = digits.size() > static_cast<std::size_t>(keep) + 1;
  bool up = false;
  if (first > '5' || (first == '5' && restNonZero)) {
    up = true;
  } else if (first == '5') {  // an exact half
    // With keep 0 there is no kept digit, and it counts as an even 0.
    const bool lastOdd = keep > 0 && (digits[static_cast<std::size_t>(keep) - 1] - '0') % 2 == 1;
    up = tie == Tie::AwayFromZero || lastOdd;
  }
  r.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    // The carry runs through nines: 9.995 to two places turns "999" into "000", then gains a
    // leading '1' with the point moved one place right, giving 10.
    while (i >= 0 && r.digits[static_cast<std::size_t>(i)] == '9') {
      r.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++r.digits[static_cast<std::size_t>(i)];
    } else {
      r.digits.insert(r.digits.begin(), '1');
      ++r.point;
    }
  }
  trimTrailingZeros(r);
  return r;
}

std::string Decimal::integerDigits() const {
  if (point <= 0) return {};
  std::string s = digits.substr(0, static_cast<std::size_t>(point));
  s.resize(static_cast<std::size_t>(point), '0');
  return s;
}

std::string Decimal::fractionDigits(int count) const {
  std::string s;
  s.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int index = point + i;
    s += index >= 0 && index < static_cast<int>(digits.size())
             ? digits[static_cast<std::size_t>(index)]
             : '0';
  }
  return s;
}

double Decimal::toDouble() const {
  if (isZero()) return 0.0;
  // "<digits>e<exponent>", read back with the correctly rounded, locale-free reader.
  std::string text = digits;
  text += 'e';
  text += std::to_string(point - static_cast<int>(digits.size()));
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return negative ? -value : value;
}

}  // namespace vordan::text::detail
