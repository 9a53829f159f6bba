#pragma once
// Values between the run time's Variant and SQLite. Writing: Null/Empty as NULL, True
// and False as -1 and 0, dates as ISO text. Reading: the value as stored (a RawValue,
// which is what a recordset keeps and compares), turned into a Variant by the column's
// declared Jet type: a Yes/No column reads as a Boolean, a Double as a Double, a date
// column as a Date (text that is not an ISO date stays text).
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/db/definitions.h"
#include "platform/db/sqlite.h"
#include "platform/text/variant.h"

namespace vordan::db::detail {

struct RawValue {
  int type = SQLITE_NULL;  // SQLITE_NULL / INTEGER / FLOAT / TEXT / BLOB
  std::int64_t integer = 0;
  double real = 0;
  std::string_view bytes;  // TEXT and BLOB; valid while its source is
};

void bindVariant(sqlite3_stmt* stmt, int index, const Variant& value);
// The value as its column stores it, converted as Jet converted it: into a whole-number
// column a whole number (a whole Double, whole-number text, a Yes/No) binds as an
// integer; into Currency, Single and Double any number, numeric text or date as a
// double; into a date column a Date or a day serial as ISO text. Numeric text is read
// as SQLite reads it ("." decimals). A value that does not convert binds as it is and
// the column's rules refuse it. Text, Memo and Binary columns bind as bindVariant.
void bindForColumn(sqlite3_stmt* stmt, int index, const Variant& value, std::optional<JetType> column);
// The value bindForColumn binds in place of `value` when it converts it (a number into a
// numeric column, a Date into a date column); none when it binds `value` as it is.
std::optional<Variant> convertedForColumn(const Variant& value, JetType column);
void bindRaw(sqlite3_stmt* stmt, int index, const RawValue& value);
RawValue rawColumn(sqlite3_stmt* stmt, int column);

std::optional<JetType> hintOfDeclared(const char* declared);  // null or unknown: none
Variant toVariant(const RawValue& value, std::optional<JetType> hint);

}  // namespace vordan::db::detail
