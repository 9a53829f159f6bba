// Conversions between Variants, numbers, dates and text, and the two roundings.
#include "platform/text/convert.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/text/decimal.h"
#include "platform/text/format.h"
#include "platform/text/number_reading.h"
#include "platform/text/runtime_error.h"

namespace vordan::text {
namespace {

using detail::Decimal;

Date checkedDate(double serial) {
  if (!std::isfinite(serial) || serial < kMinDateSerial || serial > kMaxDateSerial) {
    raise(errors::Overflow);
  }
  return Date{serial};
}

// The digits of a number as the run time shows it: up to 15 significant digits, in
// scientific form ("1E+15", "1,5E-07") when the first digit stands 15 or more places
// before the point or more than 4 after it. The sign is left to the caller.
std::string magnitudeText(const Decimal& d, char separator, bool leadingZero) {
  if (d.isZero()) return "0";
  const int exponent = d.point - 1;
  std::string text;
  if (exponent >= 15 || exponent < -4) {
    text += d.digits[0];
    if (d.digits.size() > 1) {
      text += separator;
      text.append(d.digits, 1);
    }
    text += exponent < 0 ? "E-" : "E+";
    const int e = std::abs(exponent);
    if (e < 10) text += '0';
    text += std::to_string(e);
    return text;
  }
  text = d.integerDigits();
  if (text.empty() && leadingZero) text = "0";
  if (d.decimalPlaces() > 0) {
    text += separator;
    text += d.fractionDigits(d.decimalPlaces());
  }
  return text;
}

std::string dateText(const Date& d) {
  const bool hasDate = std::trunc(d.serial) != 0.0;
  const bool hasTime = d.hour() != 0 || d.minute() != 0 || d.second() != 0;
  if (!hasDate) return Format(d, "hh.mm.ss");
  if (!hasTime) return Format(d, "dd/mm/yyyy");
  return Format(d, "dd/mm/yyyy hh.mm.ss");
}

}  // namespace

bool IsNumeric(const Variant& value) {
  if (value.isEmpty() || value.isNumber()) return true;
  if (value.isString()) return parseNumber(value.asString()).has_value();
  return false;  // Null and Dates
}

double CDbl(const Variant& value) {
  if (value.isNull()) raise(errors::InvalidUseOfNull);
  if (value.isEmpty()) return 0.0;
  if (value.isNumber()) return value.number();
  if (value.isDate()) return value.asDate().serial;
  const NumberReading r = readNumber(value.asString());
  if (r.status == NumberReading::Status::Overflow) raise(errors::Overflow);
  if (r.status != NumberReading::Status::Ok) raise(errors::TypeMismatch);
  return r.value;
}

bool IsDate(const Variant& value) {
  if (value.isDate()) return true;
  if (value.isString()) return parseDate(value.asString()).has_value();
  return false;
}

Date CDate(const Variant& value) {
  if (value.isNull()) raise(errors::InvalidUseOfNull);
  if (value.isEmpty()) return Date{};
  if (value.isDate()) return value.asDate();
  if (value.isNumber()) return checkedDate(value.number());
  const auto date = parseDate(value.asString());
  if (!date) raise(errors::TypeMismatch);
  return *date;
}

std::string Str(double value) {
  const Decimal d = Decimal::of(value);
  return (d.negative ? "-" : " ") + magnitudeText(d, '.', false);
}

std::string CStr(const Variant& value) {
  if (value.isNull()) raise(errors::InvalidUseOfNull);
  if (value.isEmpty()) return {};
  if (value.isBool()) return value.asBool() ? "Vero" : "Falso";
  if (value.isInteger()) return std::to_string(value.asInteger());
  if (value.isDate()) return dateText(value.asDate());
  if (value.isString()) return value.asString();
  const Decimal d = Decimal::of(value.asDouble());
  return (d.negative ? "-" : "") + magnitudeText(d, ',', true);
}

std::string numberText(double value, char decimalSeparator) {
  if (value == 0.0) return "0";  // also -0
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  for (char& c : text) {
    if (c == '.') c = decimalSeparator;
  }
  return text;
}

double Round(double value, int decimals) {
  if (decimals < 0) raise(errors::InvalidProcedureCall);
  if (!std::isfinite(value)) return value;
  return Decimal::of(value).rounded(decimals, Decimal::Tie::ToEven).toDouble();
}

double RoundHalfAway(double value, int decimals) {
  if (decimals < 0) raise(errors::InvalidProcedureCall);
  if (!std::isfinite(value)) return value;
  return Decimal::of(value).rounded(decimals, Decimal::Tie::AwayFromZero).toDouble();
}

double strtodC(const char* text, char** end) {
  static const locale_t localeC = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  return strtod_l(text, end, localeC);
}

}  // namespace vordan::text
