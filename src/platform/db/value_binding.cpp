/*
 * Moves values between Variant and SQLite parameters and columns. Binding goes through
 * convertedForColumn, which picks wholeFor, floatingFor or dateFor by the column's Jet type; the
 * first two rest on numberIn, which turns any Variant into a number or none. Whatever is not
 * converted reaches bindVariant unchanged. Reading takes a RawValue from rawColumn, which
 * toVariant turns into a Variant under the hint hintOfDeclared gives; bindRaw puts a RawValue back
 * as it was stored.
 */
#include "platform/db/value_binding.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/db/errors.h"
#include "platform/db/iso_date.h"
#include "platform/db/jet_types.h"
#include "platform/db/sql_names.h"
#include "platform/text/convert.h"

namespace vordan::db::detail {

namespace {

// Any result but SQLITE_OK from a bind, such as an index outside the statement's parameters,
// becomes InvalidArgument naming the parameter.
void checkBind(int rc, int index) {
  if (rc != SQLITE_OK)
    throw makeError(errors::InvalidArgument, {},
                    "Parametro " + std::to_string(index) + " non valido.");
}

bool isWhole(JetType type) {
  return type == JetType::Byte || type == JetType::Integer || type == JetType::Long ||
         type == JetType::Counter;
}

bool isFloating(JetType type) {
  return type == JetType::Single || type == JetType::Double || type == JetType::Currency;
}

// Text that SQLite's numeric affinity turns into a number: decimal digits with an
// optional sign, point and exponent, blanks around allowed. Whole-number text stays
// exact (no trip through a double).
std::optional<Variant> numberInText(std::string_view text) {
  text = trimmed(text);
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'))
      return std::nullopt;
  // from_chars takes no '+': drop one, but a second sign after it is no number.
  const bool plus = text.front() == '+';
  const std::string_view digits = plus ? text.substr(1) : text;
  // +7 becomes 7; +-7 and a lone + give none.
  if (plus && (digits.empty() || digits.front() == '+' || digits.front() == '-')) return std::nullopt;
  std::int64_t whole = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
  // Only text read to its end as a 64-bit integer stays whole: 1.5 stops at the point and
  // 99999999999999999999 overflows, so both go on to strtodC.
  if (error == std::errc() && end == digits.data() + digits.size()) return Variant(whole);
  // strtod reads up to a terminating zero: a short text is copied onto the stack.
  char onStack[64];
  std::string onHeap;
  const char* terminated = onStack;
  if (text.size() < sizeof onStack) {
    std::memcpy(onStack, text.data(), text.size());
    onStack[text.size()] = '\0';
  } else {
    onHeap.assign(text);
    terminated = onHeap.c_str();
  }
  char* stop = nullptr;
  // strtodC gets the text with its plus sign. A stop short of the end, as for 1..2 or 1-2, which
  // pass the character check, means no number.
  const double value = text::strtodC(terminated, &stop);
  if (stop != terminated + text.size()) return std::nullopt;
  return Variant(value);
}

// The number a value stands for: a number, a Yes/No (-1 / 0), a date's serial, numeric
// text. Null and anything else: none.
std::optional<Variant> numberIn(const Variant& value) {
  if (value.isInteger() || value.isDouble()) return value;
  // True becomes -1, the same as bindVariant writes for a Boolean.
  if (value.isBool()) return Variant(static_cast<long long>(value.asBool() ? -1 : 0));
  if (value.isDate()) return Variant(value.asDate().serial);
  if (value.isString()) return numberInText(value.asString());
  return std::nullopt;
}

// A Double that is a whole number an integer can hold.
std::optional<std::int64_t> wholeDouble(double value) {
  // Infinite, NaN and fractional values are refused, and the magnitude bound keeps the cast inside
  // the 64-bit range: 3.0 gives 3, 3.5 none.
  if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) >= 9.2e18) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

// The days Jet's dates cover: 1 January 100 to 31 December 9999.
constexpr double kFirstSerial = -657434;
constexpr double kLastSerial = 2958465.99999;

std::optional<Variant> wholeFor(const Variant& value) {
  auto number = numberIn(value);
  // A fractional result stays a Double, so 2.5 into a Long column binds as 2.5 and the column's
  // rules judge it.
  if (number && number->isDouble())
    if (const auto whole = wholeDouble(number->asDouble())) return Variant(*whole);
  return number;
}

std::optional<Variant> floatingFor(const Variant& value) {
  const auto number = numberIn(value);
  if (!number) return std::nullopt;
  // number() gives the result as a double, so the integer 3 binds as 3.0.
  return Variant(number->number());
}

std::optional<Variant> dateFor(const Variant& value) {
  // Only a value for which isNumber holds becomes a Date, and only inside the serial range: 45000
  // gives a Date, -700000 none.
  if (value.isNumber()) {
    const double serial = value.number();
    if (serial >= kFirstSerial && serial <= kLastSerial) return Variant(Date{serial});
  }
  return std::nullopt;
}

}  // namespace

std::optional<Variant> convertedForColumn(const Variant& value, JetType column) {
  // Null and Empty are never converted; bindVariant then binds them as NULL.
  if (value.isNull() || value.isEmpty()) return std::nullopt;
  switch (column) {
    case JetType::Boolean: case JetType::Byte: case JetType::Integer: case JetType::Long:
    case JetType::Counter:
      return wholeFor(value);
    case JetType::Currency: case JetType::Single: case JetType::Double:
      return floatingFor(value);
    case JetType::DateTime:
      return dateFor(value);
    default:
      return std::nullopt;
  }
}

void bindForColumn(sqlite3_stmt* stmt, int index, const Variant& value, std::optional<JetType> column) {
  if (column)
    if (const auto converted = convertedForColumn(value, *column)) return bindVariant(stmt, index, *converted);
  bindVariant(stmt, index, value);
}

void bindVariant(sqlite3_stmt* stmt, int index, const Variant& value) {
  int rc = SQLITE_OK;
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Empty> || std::is_same_v<T, Null>) {
          rc = sqlite3_bind_null(stmt, index);
        } else if constexpr (std::is_same_v<T, bool>) {
          rc = sqlite3_bind_int64(stmt, index, v ? -1 : 0);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          rc = sqlite3_bind_int64(stmt, index, v);
        } else if constexpr (std::is_same_v<T, double>) {
          rc = sqlite3_bind_double(stmt, index, v);
        } else if constexpr (std::is_same_v<T, Date>) {
          // SQLITE_TRANSIENT makes SQLite copy the bytes, which this local string needs because it
          // is gone once the lambda returns.
          const std::string text = toIsoText(v);
          rc = sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT);
        } else {
          rc = sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()),
                                 SQLITE_TRANSIENT);
        }
      },
      value.storage());
  checkBind(rc, index);
}

void bindRaw(sqlite3_stmt* stmt, int index, const RawValue& value) {
  int rc = SQLITE_OK;
  // The stored storage class is bound as it is, without Jet conversions; SQLITE_NULL and any other
  // type bind NULL.
  switch (value.type) {
    case SQLITE_INTEGER: rc = sqlite3_bind_int64(stmt, index, value.integer); break;
    case SQLITE_FLOAT: rc = sqlite3_bind_double(stmt, index, value.real); break;
    case SQLITE_TEXT:
      rc = sqlite3_bind_text(stmt, index, value.bytes.data(), static_cast<int>(value.bytes.size()),
                             SQLITE_TRANSIENT);
      break;
    case SQLITE_BLOB:
      rc = sqlite3_bind_blob(stmt, index, value.bytes.data(), static_cast<int>(value.bytes.size()),
                             SQLITE_TRANSIENT);
      break;
    default: rc = sqlite3_bind_null(stmt, index);
  }
  checkBind(rc, index);
}

RawValue rawColumn(sqlite3_stmt* stmt, int column) {
  RawValue value;
  // The type is read before any value is fetched, because fetching text or a blob can convert the
  // column's value and its type would then read differently.
  value.type = sqlite3_column_type(stmt, column);
  switch (value.type) {
    case SQLITE_INTEGER: value.integer = sqlite3_column_int64(stmt, column); break;
    case SQLITE_FLOAT: value.real = sqlite3_column_double(stmt, column); break;
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      // The byte count is taken after the text pointer, the order SQLite asks for. The view points
      // into the statement's memory, which lasts only until the statement is stepped, reset or
      // finalized.
      value.bytes = {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))};
      break;
    }
    case SQLITE_BLOB: {
      const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, column));
      value.bytes = {blob, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))};
      break;
    }
    default: break;
  }
  return value;
}

std::optional<JetType> hintOfDeclared(const char* declared) {
  if (!declared) return std::nullopt;
  const auto type = jetTypeOf(declared);
  if (!type) return std::nullopt;
  return type->type;
}

Variant toVariant(const RawValue& value, std::optional<JetType> hint) {
  switch (value.type) {
    case SQLITE_INTEGER:
      // Any nonzero integer reads as True, so both -1 and 1 stored in a Yes/No column give True.
      if (hint == JetType::Boolean) return Variant(value.integer != 0);
      if (hint && isFloating(*hint)) return Variant(static_cast<double>(value.integer));
      return Variant(static_cast<long long>(value.integer));
    case SQLITE_FLOAT:
      if (hint == JetType::Boolean) return Variant(value.real != 0);
      // A whole float in a whole-number column reads as an integer: 5.0 gives 5, while 5.5 stays
      // 5.5.
      if (hint && isWhole(*hint) && std::trunc(value.real) == value.real &&
          std::fabs(value.real) < 9.2e18)
        return Variant(static_cast<long long>(value.real));
      return Variant(value.real);
    case SQLITE_TEXT:
      if (hint == JetType::DateTime)
        if (const auto date = fromIsoText(value.bytes)) return Variant(*date);
      return Variant(std::string(value.bytes));
    // A blob comes back as a string holding its bytes, so the result no longer tells it apart from
    // text.
    case SQLITE_BLOB: return Variant(std::string(value.bytes));
    default: return Variant(Null{});
  }
}

}  // namespace vordan::db::detail
