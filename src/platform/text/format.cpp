/*
 * Formats numbers, dates and variants through a mask. kindOf sorts the mask first: an unquoted '#'
 * or '0' makes it a number mask, otherwise a date letter makes it a date mask, and an empty mask
 * is general. NumberFormat reads a number mask once into a prefix, integer and fraction
 * placeholders and a suffix. appendTo then rounds the value through roundedForMask (an exact
 * shortcut or Decimal) and writes it with '.' grouping and ',' as the point. formatDate walks a
 * date mask token by token.
 */
#include "platform/text/format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>

#include "platform/text/convert.h"
#include "platform/text/decimal.h"

namespace vordan::text {
namespace {

using detail::Decimal;

enum class MaskKind { General, Number, Date };

// The cast keeps std::tolower defined for bytes above 0x7F.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool isDateLetter(char c) {
  switch (lower(c)) {
    case 'd':
    case 'm':
    case 'y':
    case 'h':
    case 'n':
    case 's':
      return true;
    default:
      return false;
  }
}

// Copies the literal at `i` ("\x" or "...") into `out` and moves `i` past it; false when
// the character there is not a literal's start.
bool takeQuoted(std::string_view mask, std::size_t& i, std::string& out) {
  // A trailing backslash copies nothing, and a quote that is never closed runs to the end of the
  // mask.
  if (mask[i] == '\\') {
    if (i + 1 < mask.size()) out += mask[++i];
    ++i;
    return true;
  }
  if (mask[i] == '"') {
    const std::size_t end = mask.find('"', i + 1);
    const std::size_t stop = end == std::string_view::npos ? mask.size() : end;
    out.append(mask.substr(i + 1, stop - i - 1));
    i = stop == mask.size() ? stop : stop + 1;
    return true;
  }
  return false;
}

MaskKind kindOf(std::string_view mask) {
  if (mask.empty()) return MaskKind::General;
  bool dateLetter = false;
  std::string ignored;
  for (std::size_t i = 0; i < mask.size();) {
    if (takeQuoted(mask, i, ignored)) continue;
    // The first unquoted '#' or '0' decides at once, so "hh:00" is a number mask; a mask with
    // neither and no date letter is also a number mask.
    if (mask[i] == '#' || mask[i] == '0') return MaskKind::Number;
    dateLetter = dateLetter || isDateLetter(mask[i]);
    ++i;
  }
  return dateLetter ? MaskKind::Date : MaskKind::Number;
}

// ---- number masks ----

// A value rounded to a mask's decimals: its sign and the digits either side of the point.
struct RoundedValue {
  bool negative = false;
  std::string integer;   // "" when it is 0
  std::string fraction;  // exactly the mask's decimals
};

// A value that is the double nearest to a whole number of the mask's smallest places (1200,
// 1234.5, 0.07 for two decimals), with under 15 digits, is its own 15-digit form already:
// nothing to round, its digits are written straight. The common case of amounts made cheap.
bool digitsWithoutRounding(double value, int decimals, RoundedValue& r) {
  constexpr double kPowers[] = {1, 10, 100, 1000, 10000};
  if (decimals >= static_cast<int>(std::size(kPowers))) return false;
  const double scale = kPowers[decimals];
  // Keeping the product below 1e15 makes scaled exact, with at most 15 digits.
  if (!(std::fabs(value) * scale < 1e15)) return false;  // a NaN fails here too
  const long long scaled = std::llround(value * scale);
  // Example for two decimals: 1234.5 scales to 123450 and divides back to itself, giving "1234"
  // and "50". 2.345 scales to 234 or 235, and neither gives 2.345 back, so it goes through Decimal
  // instead.
  if (static_cast<double>(scaled) / scale != value) return false;
  r.negative = scaled < 0;
  char buffer[24];
  const unsigned long long digits = scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled)
                                               : static_cast<unsigned long long>(scaled);
  std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, digits).ptr);
  const auto places = static_cast<std::size_t>(decimals);
  // Leading zeros guarantee at least one integer digit: 0.07 becomes "007", then fraction "07" and
  // integer "0", which is left empty so the mask's required zeros decide what shows.
  if (text.size() < places + 1) text.insert(0, places + 1 - text.size(), '0');
  r.fraction = text.substr(text.size() - places);
  text.resize(text.size() - places);
  if (text != "0") r.integer = std::move(text);
  return true;
}

RoundedValue roundedForMask(double value, int decimals) {
  RoundedValue r;
  if (digitsWithoutRounding(value, decimals, r)) return r;
  const Decimal d = Decimal::of(value).rounded(decimals, Decimal::Tie::AwayFromZero);
  r.negative = d.negative;
  r.integer = d.integerDigits();
  r.fraction = d.fractionDigits(decimals);
  return r;
}

// ---- date masks ----

void appendNumber(std::string& out, int value, int width) {
  const std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) {
    out.append(static_cast<std::size_t>(width) - digits.size(), '0');
  }
  out += digits;
}

// True when the next date letter after position `from` is a seconds token.
bool secondsFollow(std::string_view mask, std::size_t from) {
  for (std::size_t i = from; i < mask.size(); ++i) {
    if (isDateLetter(mask[i])) return lower(mask[i]) == 's';
  }
  return false;
}

// Counts from 1 January of the same year, so 15/02 gives 46; the result is 0 when that first date
// cannot be built.
int dayOfYear(const Date& date) {
  const auto first = Date::fromParts(date.year(), 1, 1);
  return first ? static_cast<int>(std::trunc(date.serial) - first->serial) + 1 : 0;
}

std::string formatDate(const Date& date, std::string_view mask) {
  std::string out;
  // Records whether the last date token was an hour, so that a following "m" means minutes. Day,
  // year and month tokens reset it; minute and second tokens keep it.
  bool afterHour = false;
  for (std::size_t i = 0; i < mask.size();) {
    if (takeQuoted(mask, i, out)) continue;
    const char letter = lower(mask[i]);
    if (!isDateLetter(letter)) {
      out += mask[i++];
      continue;
    }
    std::size_t run = 1;
    while (i + run < mask.size() && lower(mask[i + run]) == letter) ++run;
    // Longer runs than a token takes are read as several tokens ("ddd" = "dd" + "d").
    const std::size_t take = letter == 'y' ? (run >= 4 ? 4 : run >= 2 ? 2 : 1) : (run >= 2 ? 2 : 1);
    const int width = static_cast<int>(take);
    i += take;
    switch (letter) {
      case 'd':
        appendNumber(out, date.day(), width);
        afterHour = false;
        break;
      case 'y':
        if (take == 4)
          appendNumber(out, date.year(), 4);
        else if (take == 2)
          appendNumber(out, date.year() % 100, 2);
        else
          appendNumber(out, dayOfYear(date), 1);
        afterHour = false;
        break;
      case 'h':
        appendNumber(out, date.hour(), width);
        afterHour = true;
        break;
      case 'n':
        appendNumber(out, date.minute(), width);
        break;
      case 's':
        appendNumber(out, date.second(), width);
        break;
      case 'm':
        // In "dd/mm/yy hh:mm" the first "mm" is the month, since no hour precedes it and the next
        // date letter is a year; the second "mm" is minutes.
        if (afterHour || secondsFollow(mask, i)) {
          appendNumber(out, date.minute(), width);
        } else {
          appendNumber(out, date.month(), width);
        }
        afterHour = false;
        break;
    }
  }
  return out;
}

}  // namespace

// Reads the prefix up to the first '#', '0', '.' or ',', then the placeholders, then everything
// after as suffix. "#,##0.00" gives grouping, one required integer digit and fraction "00", so
// 1234.5 is written "1.234,50".
NumberFormat::NumberFormat(std::string_view mask) {
  std::size_t i = 0;
  while (i < mask.size() && std::string_view("#0.,").find(mask[i]) == std::string_view::npos) {
    if (!takeQuoted(mask, i, prefix_)) prefix_ += mask[i++];
  }
  bool zeroSeen = false;
  bool commaPending = false;
  for (; i < mask.size(); ++i) {
    const char c = mask[i];
    if (c == '#' || c == '0') {
      if (point_) {
        fraction_ += c;
        continue;
      }
      zeroSeen = zeroSeen || c == '0';
      // Once a '0' has appeared, it and every later integer placeholder are required: "#0#"
      // requires two digits.
      if (zeroSeen) ++requiredInteger_;
      if (commaPending) grouping_ = true;
    } else if (c == ',') {
      commaPending = !point_;
    } else if (c == '.' && !point_) {
      point_ = true;
    } else if (c != '.') {
      // The first other character ends the placeholders; a second '.' is passed over.
      break;
    }
  }
  while (i < mask.size()) {
    if (!takeQuoted(mask, i, suffix_)) suffix_ += mask[i++];
  }
}

void NumberFormat::appendTo(std::string& out, double value) const {
  const int decimals = static_cast<int>(fraction_.size());
  const RoundedValue d = roundedForMask(value, decimals);
  if (d.negative) out += '-';
  out += prefix_;
  // The integer digits, padded with the required zeros, the thousands grouped.
  const std::size_t width = std::max(d.integer.size(), static_cast<std::size_t>(requiredInteger_));
  const std::size_t padding = width - d.integer.size();
  for (std::size_t i = 0; i < width; ++i) {
    // A '.' goes before every group of three digits counted from the right: width 7 gets one
    // before positions 1 and 4.
    if (grouping_ && i > 0 && (width - i) % 3 == 0) out += '.';
    out += i < padding ? '0' : d.integer[i - padding];
  }
  if (point_) {
    // Optional places ("#") drop their trailing zeros.
    std::size_t keep = d.fraction.size();
    while (keep > 0 && fraction_[keep - 1] == '#' && d.fraction[keep - 1] == '0') --keep;
    // The ',' is written even when every place was dropped.
    out += ',';
    out.append(d.fraction, 0, keep);
  }
  out += suffix_;
}

std::string NumberFormat::operator()(double value) const {
  std::string out;
  appendTo(out, value);
  return out;
}

std::string Format(double value, std::string_view mask) {
  switch (kindOf(mask)) {
    case MaskKind::General:
      return CStr(Variant(value));
    case MaskKind::Date:
      return formatDate(CDate(Variant(value)), mask);
    case MaskKind::Number:
      break;
  }
  return NumberFormat(mask)(value);
}

std::string Format(const Date& value, std::string_view mask) {
  switch (kindOf(mask)) {
    case MaskKind::General:
      return CStr(Variant(value));
    case MaskKind::Number:
      return NumberFormat(mask)(value.serial);
    case MaskKind::Date:
      break;
  }
  return formatDate(value, mask);
}

std::string Format(const Variant& value, std::string_view mask) {
  if (value.isNull() || value.isEmpty()) return {};
  if (value.isDate()) return Format(value.asDate(), mask);
  if (value.isNumber()) {
    // A number with a general mask goes to CStr as the Variant itself, not through the double
    // overload.
    if (kindOf(mask) == MaskKind::General) return CStr(value);
    return Format(value.number(), mask);
  }
  const std::string& text = value.asString();
  // Reading as a number is tried first, so a text that reads both ways is formatted as a number.
  if (const auto number = parseNumber(text)) return Format(*number, mask);
  if (const auto date = parseDate(text)) return Format(*date, mask);
  return text;
}

}  // namespace vordan::text
