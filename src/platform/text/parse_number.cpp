// Reading a number from text the way the run time does under the Italian settings.
#include <charconv>
#include <string>
#include <system_error>
#include <utility>

#include "platform/text/convert.h"
#include "platform/text/number_reading.h"

namespace vordan::text {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The mantissa's digits with at most one "." (the decimal point, for from_chars), the
// exponent apart, and where the first significant digit stands (to tell an overflow from an
// underflow when the value does not fit a double).
struct Scanned {
  bool negative = false;
  std::string mantissa;
  long long exponent = 0;
  long long magnitude = 0;  // position of the first significant digit relative to the point
  bool anyDigit = false;
  bool nonZero = false;
};

// Fills `s` from the text; false when the text is not a number.
bool scan(std::string_view text, Scanned& s) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto skipBlanks = [&] {
    while (i < n && isBlank(text[i])) ++i;
  };
  skipBlanks();
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    s.negative = text[i] == '-';
    ++i;
    skipBlanks();
  }
  bool inFraction = false;
  long long integerDigits = 0;  // significant digits before the point
  long long leadingZeros = 0;   // zeros after the point before the first significant one
  for (; i < n; ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      s.anyDigit = true;
      s.mantissa += c;
      if (c != '0') s.nonZero = true;
      if (!inFraction && s.nonZero) ++integerDigits;
      if (inFraction && !s.nonZero) ++leadingZeros;
    } else if (c == '.') {
      // The thousands separator: skipped wherever it stands after the first digit.
      if (!s.anyDigit) return false;
    } else if (c == ',') {
      if (inFraction) break;  // a second decimal separator ends the number ("12,3,4")
      inFraction = true;
      s.mantissa += '.';
    } else {
      break;
    }
  }
  if (!s.anyDigit) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    if (i >= n || !isDigit(text[i])) return false;
    for (; i < n && isDigit(text[i]); ++i) {
      if (s.exponent < 100000) s.exponent = s.exponent * 10 + (text[i] - '0');
    }
    if (negativeExponent) s.exponent = -s.exponent;
  }
  // Trailing thousands separators and blanks are consumed, anything else is refused.
  while (i < n && (text[i] == '.' || isBlank(text[i]))) ++i;
  if (i != n) return false;
  s.magnitude = (integerDigits > 0 ? integerDigits : -leadingZeros) + s.exponent;
  return true;
}

}  // namespace

NumberReading readNumber(std::string_view text) {
  Scanned s;
  if (!scan(text, s)) return {NumberReading::Status::NotANumber, 0.0};
  if (!s.nonZero) return {NumberReading::Status::Ok, 0.0};
  std::string buffer = std::move(s.mantissa);
  buffer += 'e';
  buffer += std::to_string(s.exponent);
  double value = 0.0;
  const auto result = std::from_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (s.magnitude > 0) return {NumberReading::Status::Overflow, 0.0};
    value = 0.0;  // too small for a double: it reads as 0
  } else if (result.ec != std::errc{} || result.ptr != buffer.data() + buffer.size()) {
    return {NumberReading::Status::NotANumber, 0.0};
  }
  return {NumberReading::Status::Ok, s.negative ? -value : value};
}

std::optional<double> parseNumber(std::string_view text) {
  const NumberReading r = readNumber(text);
  if (r.status != NumberReading::Status::Ok) return std::nullopt;
  return r.value;
}

}  // namespace vordan::text
