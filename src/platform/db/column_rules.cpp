#include "platform/db/column_rules.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/iso_date.h"
#include "platform/db/jet_checks.h"
#include "platform/db/jet_types.h"
#include "platform/db/schema_reader.h"
#include "platform/db/value_binding.h"

namespace vordan::db {

namespace {

// The column's conditions joined into one, with ?1 standing for the value: the same
// text its CHECK constraints hold with the column's name.
std::string conditionOf(const ColumnDef& column) {
  const std::string x = "?1";
  std::string condition;
  const auto add = [&condition](const std::string& rule) {
    if (rule.empty()) return;
    if (!condition.empty()) condition += " AND ";
    condition += "(" + rule + ")";
  };
  add(detail::typeRuleSql(column.type, x));
  add(detail::rangeRuleSql(column.type, x));
  if (column.type == JetType::Text)
    add("length(" + x + ") <= " + std::to_string(column.size > 0 ? column.size : kDefaultTextSize));
  return condition;
}

// Characters as SQLite's length() counts them: up to the first NUL, a lead byte from 0xC0
// taking its continuation bytes along.
std::size_t sqliteLength(std::string_view text) {
  std::size_t length = 0;
  std::size_t i = 0;
  while (i < text.size() && text[i] != '\0') {
    ++length;
    if (static_cast<unsigned char>(text[i++]) >= 0xC0)
      while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return length;
}

bool within(double value, double low, double high) { return value >= low && value <= high; }

// A Date as a date column stores it passes when its ISO text is a real day of the years
// the engine's date functions read back unchanged; none for the rest (years before 100,
// after 9999), which the conditions judge.
std::optional<bool> dateVerdict(Date date) {
  const std::string text = toIsoText(date);
  if ((text.size() != 10 && text.size() != 19) || text.compare(0, 4, "0100") < 0) return std::nullopt;
  if (!fromIsoText(text)) return std::nullopt;
  return true;
}

// The verdict on the common values, without asking the database: `value` as the column
// stores it (after convertedForColumn), a text into a text column, a whole number into a
// whole-number column, a finite number well inside a numeric column's range, a Date of
// the years 100 to 9999; none where the conditions must speak (a value that stays text
// in a number or date column, numbers at the edge of a range, other kinds).
std::optional<bool> quickVerdict(const ColumnDef& column, const Variant& value) {
  switch (column.type) {
    case JetType::Text:
      if (!value.isString()) return std::nullopt;
      return sqliteLength(value.asString()) <= static_cast<std::size_t>(column.size > 0 ? column.size : kDefaultTextSize);
    case JetType::Memo:
      if (value.isString()) return true;
      return std::nullopt;
    case JetType::Boolean:
      if (value.isInteger()) return true;
      return std::nullopt;
    case JetType::Byte: case JetType::Integer: case JetType::Long: {
      if (!value.isInteger()) return std::nullopt;
      const double n = static_cast<double>(value.asInteger());
      if (column.type == JetType::Byte) return within(n, 0, 255);
      if (column.type == JetType::Integer) return within(n, -32768, 32767);
      return within(n, -2147483648.0, 2147483647.0);
    }
    case JetType::Double: case JetType::Single: case JetType::Currency: {
      if (!value.isDouble() || !std::isfinite(value.asDouble())) return std::nullopt;
      // Well inside the range: the bounds themselves are left to the conditions.
      const double n = value.asDouble();
      if (column.type == JetType::Single && !within(n, -3.4e38, 3.4e38)) return std::nullopt;
      if (column.type == JetType::Currency && !within(n, -9.2e14, 9.2e14)) return std::nullopt;
      return true;
    }
    case JetType::DateTime:
      if (!value.isDate()) return std::nullopt;
      return dateVerdict(value.asDate());
    default:
      return std::nullopt;
  }
}

}  // namespace

ColumnRules::ColumnRules(Connection& connection, std::string_view table)
    : connection_(connection), table_(detail::requireTable(connection.session(), table)) {
  for (ColumnDef& column : detail::readColumns(connection.session(), table_)) {
    std::string key = column.name;
    rules_.emplace(std::move(key), Rule{std::move(column), nullptr});
  }
}

ColumnRules::~ColumnRules() = default;

ColumnRules::Rule& ColumnRules::ruleOf(std::string_view column) {
  const auto found = rules_.find(column);
  if (found == rules_.end()) throw makeError(errors::ItemNotFound, std::string(column));
  Rule& rule = found->second;
  if (!rule.check) {
    const std::string condition = conditionOf(rule.definition);
    if (!condition.empty())
      rule.check = std::make_unique<Statement>(connection_.prepare("SELECT " + condition));
  }
  return rule;
}

bool ColumnRules::accepts(std::string_view column, const Variant& value) {
  Rule& rule = ruleOf(column);
  if ((value.isNull() || value.isEmpty()) && rule.definition.required) return false;
  if (value.isNull() || value.isEmpty()) return true;
  // Judged as the column will store it: "12" into a Long is the whole number 12.
  const std::optional<Variant> converted = detail::convertedForColumn(value, rule.definition.type);
  if (const std::optional<bool> verdict = quickVerdict(rule.definition, converted ? *converted : value))
    return *verdict;
  if (!rule.check) return true;
  Statement& check = *rule.check;
  check.reset();
  check.bind(1, value, rule.definition.type);
  check.step();
  // A CHECK fails only on false: Null, like true, lets the row through.
  const Variant verdict = check.column(0);
  const bool passes = verdict.isNull() || verdict.number() != 0;
  check.reset();
  return passes;
}

}  // namespace vordan::db
