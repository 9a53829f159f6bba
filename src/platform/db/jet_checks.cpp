#include "platform/db/jet_checks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/iso_date.h"
#include "platform/db/sql_names.h"

namespace vordan::db::detail {

namespace {

// A text that SQLite's numeric affinity would turn into a number: decimal digits with
// an optional sign, point and exponent, blanks around allowed.
std::optional<double> numericText(std::string_view text) {
  text = trimmed(text);
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'))
      return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

// The number a value stands for, when it is one.
std::optional<double> numberOf(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(value));
    case SQLITE_FLOAT: return sqlite3_value_double(value);
    case SQLITE_TEXT:
      return numericText({reinterpret_cast<const char*>(sqlite3_value_text(value)),
                          static_cast<std::size_t>(sqlite3_value_bytes(value))});
    default: return std::nullopt;
  }
}

bool isWholeType(std::string_view code) {
  return code == "BIT" || code == "TINYINT" || code == "SMALLINT" || code == "INT";
}

bool typeOk(sqlite3_value* value, std::string_view code) {
  if (sqlite3_value_type(value) == SQLITE_NULL) return true;
  if (code == "DATETIME") {
    if (sqlite3_value_type(value) != SQLITE_TEXT) return false;
    return fromIsoText({reinterpret_cast<const char*>(sqlite3_value_text(value)),
                        static_cast<std::size_t>(sqlite3_value_bytes(value))})
        .has_value();
  }
  if (sqlite3_value_type(value) == SQLITE_INTEGER) return true;
  const auto number = numberOf(value);
  if (!number || !std::isfinite(*number)) return false;
  return !isWholeType(code) || std::trunc(*number) == *number;
}

bool rangeOk(sqlite3_value* value, std::string_view code) {
  if (sqlite3_value_type(value) == SQLITE_INTEGER) {
    const sqlite3_int64 n = sqlite3_value_int64(value);
    if (code == "TINYINT") return n >= 0 && n <= 255;
    if (code == "SMALLINT") return n >= -32768 && n <= 32767;
    if (code == "INT") return n >= -2147483648LL && n <= 2147483647LL;
  }
  const auto number = numberOf(value);
  if (!number) return true;  // Null, or not a number: the type rule speaks for it
  const double n = *number;
  if (code == "TINYINT") return n >= 0 && n <= 255;
  if (code == "SMALLINT") return n >= -32768 && n <= 32767;
  if (code == "INT") return n >= -2147483648.0 && n <= 2147483647.0;
  if (code == "REAL") return std::fabs(n) <= 3.402823466e38;
  if (code == "CURRENCY") return std::fabs(n) <= 922337203685477.5807;
  return true;
}

std::string_view codeOf(sqlite3_value* value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value)))
              : std::string_view();
}

void typeOkFunction(sqlite3_context* context, int, sqlite3_value** args) {
  sqlite3_result_int(context, typeOk(args[0], codeOf(args[1])) ? 1 : 0);
}

void rangeOkFunction(sqlite3_context* context, int, sqlite3_value** args) {
  sqlite3_result_int(context, rangeOk(args[0], codeOf(args[1])) ? 1 : 0);
}

}  // namespace

void registerJetFunctions(sqlite3* db) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  sqlite3_create_function_v2(db, "jet_type_ok", 2, flags, nullptr, typeOkFunction, nullptr,
                             nullptr, nullptr);
  sqlite3_create_function_v2(db, "jet_range_ok", 2, flags, nullptr, rangeOkFunction, nullptr,
                             nullptr, nullptr);
}

}  // namespace vordan::db::detail
