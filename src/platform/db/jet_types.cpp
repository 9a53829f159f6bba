/*
 * Maps Jet column types to SQLite column text and back. declaredType writes the keyword that keeps
 * a column's Jet type, and jetTypeOf reads a declared type back through the synonym table, so a
 * definition written here is recognised when the structure is read again. columnDefinitionSql
 * builds one column's text in a fixed order: declared type, NOT NULL, DEFAULT, collation, then the
 * named CHECK constraints, whose conditions come from jet_checks.
 */
#include "platform/db/jet_types.h"

#include <charconv>

#include "platform/db/jet_checks.h"
#include "platform/db/sql_names.h"

namespace vordan::db {

using detail::quoteIdent;

namespace {

// The declared type's keyword.
const char* keyword(JetType type) {
  // Counter writes INTEGER, which columnDefinitionSql follows with PRIMARY KEY. jetTypeOf reads
  // that INTEGER back as Counter only when told the column is the rowid alias.
  switch (type) {
    case JetType::Boolean: return "BIT";
    case JetType::Byte: return "TINYINT";
    case JetType::Integer: return "SMALLINT";
    case JetType::Long: return "INT";
    case JetType::Counter: return "INTEGER";
    case JetType::Currency: return "CURRENCY";
    case JetType::Single: return "REAL";
    case JetType::Double: return "DOUBLE";
    case JetType::DateTime: return "DATETIME";
    case JetType::Text: return "TEXT";
    case JetType::Memo: return "LONGTEXT";
    case JetType::Binary: return "BLOB";
  }
  // A value that matches no case falls back to BLOB.
  return "BLOB";
}

// The constraint's name is the rule and the unquoted column name joined by a colon, quoted as one
// identifier. For example, rule "range" on column Eta gives the name range:Eta, which tells which
// rule and column a failure comes from. `check` already uses the quoted column name.
std::string constraint(std::string_view rule, const std::string& column, const std::string& check) {
  return " CONSTRAINT " + quoteIdent(std::string(rule) + ":" + column) + " CHECK (" + check + ")";
}

struct Synonym {
  const char* name;
  JetType type;
};

// jetTypeOf scans this table in order, and the first case-insensitive match wins. Every keyword
// that keyword() writes is listed here, so a declared type reads back to its own Jet type. The
// exception is INTEGER, which reads as Long unless the caller flags it as the rowid alias.
constexpr Synonym kSynonyms[] = {
    {"BIT", JetType::Boolean},       {"YESNO", JetType::Boolean},
    {"BOOLEAN", JetType::Boolean},   {"LOGICAL", JetType::Boolean},
    {"TINYINT", JetType::Byte},      {"BYTE", JetType::Byte},
    {"SMALLINT", JetType::Integer},  {"SHORT", JetType::Integer},
    {"INT", JetType::Long},          {"INTEGER", JetType::Long},
    {"LONG", JetType::Long},         {"COUNTER", JetType::Counter},
    {"AUTOINCREMENT", JetType::Counter},
    {"CURRENCY", JetType::Currency}, {"MONEY", JetType::Currency},
    {"REAL", JetType::Single},       {"SINGLE", JetType::Single},
    {"FLOAT4", JetType::Single},     {"DOUBLE", JetType::Double},
    {"DOUBLE PRECISION", JetType::Double}, {"FLOAT", JetType::Double},
    {"FLOAT8", JetType::Double},     {"NUMERIC", JetType::Double},
    {"DATETIME", JetType::DateTime}, {"DATE", JetType::DateTime},
    {"TIME", JetType::DateTime},     {"TIMESTAMP", JetType::DateTime},
    {"TEXT", JetType::Text},         {"VARCHAR", JetType::Text},
    {"CHAR", JetType::Text},         {"LONGTEXT", JetType::Memo},
    {"MEMO", JetType::Memo},         {"CLOB", JetType::Memo},
    {"BLOB", JetType::Binary},       {"BINARY", JetType::Binary},
    {"LONGBINARY", JetType::Binary}, {"IMAGE", JetType::Binary},
};

}  // namespace

// Only Text keeps a size, and a size of 0 or less becomes kDefaultTextSize: size 0 gives
// TEXT(255). Every other type ignores `size`.
std::string declaredType(JetType type, int size) {
  if (type == JetType::Text)
    return "TEXT(" + std::to_string(size > 0 ? size : kDefaultTextSize) + ")";
  return keyword(type);
}

std::optional<DeclaredType> jetTypeOf(std::string_view declared, bool rowidAlias) {
  std::string_view name = detail::trimmed(declared);
  int size = 0;
  // For "VARCHAR ( 50 )" the name becomes VARCHAR and the size 50. When no digits lead the text
  // inside, from_chars leaves `size` at 0, and a missing ')' takes the rest of the text. A size on
  // a non-Text type is parsed and then dropped.
  if (const auto open = name.find('('); open != std::string_view::npos) {
    std::string_view inside = name.substr(open + 1);
    inside = inside.substr(0, inside.find(')'));
    inside = detail::trimmed(inside);
    std::from_chars(inside.data(), inside.data() + inside.size(), size);
    name = detail::trimmed(name.substr(0, open));
  }
  // Compared without a copy: every statement's columns come through here.
  for (const Synonym& s : kSynonyms) {
    if (!detail::iequals(name, s.name)) continue;
    // Only the spelling INTEGER becomes a Counter, because SQLite makes only INTEGER PRIMARY KEY a
    // rowid alias; INT and LONG stay Long.
    if (s.type == JetType::Long && detail::iequals(name, "INTEGER") && rowidAlias)
      return DeclaredType{JetType::Counter, 0};
    // Same default as declaredType: a bare "TEXT" reads as Text of size 255.
    if (s.type == JetType::Text) return DeclaredType{JetType::Text, size > 0 ? size : kDefaultTextSize};
    return DeclaredType{s.type, 0};
  }
  // An unknown name such as NVARCHAR gives no type.
  return std::nullopt;
}

std::string columnDefinitionSql(const ColumnDef& column, bool inPrimaryKey) {
  const std::string name = quoteIdent(column.name);
  std::string sql = name + " " + declaredType(column.type, column.size);
  // A Counter gets no NOT NULL, DEFAULT, rules or pk constraint: as the rowid it can only hold
  // integers.
  if (column.type == JetType::Counter) return sql + " PRIMARY KEY AUTOINCREMENT";
  if (column.required) sql += " NOT NULL";
  // The default is pasted in as written, so it must already be SQL text.
  if (column.defaultValue) sql += " DEFAULT " + *column.defaultValue;
  if (column.type == JetType::Text || column.type == JetType::Memo) sql += " COLLATE NOCASE";
  // The type rule comes first: a value that is no number of the column's kind is a
  // conversion error even when it also lies outside the range.
  if (const std::string rule = detail::typeRuleSql(column.type, name); !rule.empty())
    sql += constraint("type", column.name, rule);
  // A range rule exists only for types with limits, such as Byte (0..255).
  if (const std::string rule = detail::rangeRuleSql(column.type, name); !rule.empty())
    sql += constraint("range", column.name, rule);
  if (column.type == JetType::Text) {
    const int size = column.size > 0 ? column.size : kDefaultTextSize;
    // length() counts characters in text: TEXT(50) gives length(name) <= 50.
    sql += constraint("size", column.name, "length(" + name + ") <= " + std::to_string(size));
  }
  // A named check rather than NOT NULL, so a Null key value fails under the pk:<col> name, as the
  // other rules fail under theirs.
  if (inPrimaryKey) sql += constraint("pk", column.name, name + " IS NOT NULL");
  return sql;
}

}  // namespace vordan::db
