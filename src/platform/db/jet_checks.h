#pragma once
// The conditions behind a column's type: and range: constraints (jet_types.h), in plain
// SQL that any SQLite 3.15 reads, so the standard sqlcipher tool can write rows under the
// same rules and replay a dump of the file.
//
// SQLite evaluates a CHECK on the value before the column's affinity converts it, so each
// rule judges the value as the affinity will store it: the text '12' is a fine Long (it is
// stored as the integer 12), '12abc', 2.5 and '12,5' are not. Whatever a rule lets
// through is stored with the rule's storage class: an integer in a whole-number column,
// a number in the other numeric ones, ISO text of a real day in a date column. Null
// passes every rule (required columns are NOT NULL).
//
// Each condition is written for speed, since every row written evaluates it: a value
// already of the right class passes the first test, mostly without a function call;
// no IN (...) list, which SQLite 3.15 evaluates by building a small table for every row.
#include <string>

#include "platform/db/definitions.h"

namespace vordan::db::detail {

// The condition of the type: rule for `column` (an already quoted identifier); empty
// when the type has none (Text, Memo, Binary, Counter).
std::string typeRuleSql(JetType type, const std::string& column);
// The condition of the range: rule; empty when the type has none.
std::string rangeRuleSql(JetType type, const std::string& column);

}  // namespace vordan::db::detail
