#pragma once
// The SQL functions behind the type: and range: constraints of a column (jet_types.h):
// jet_type_ok(value, 'INT') and jet_range_ok(value, 'INT'), true for Null. They judge
// the value as SQLite's affinity will store it, so '12' passes as a Long and 'abc' or
// 2.5 do not. Every connection the layer opens registers them.
#include "platform/db/sqlite.h"

namespace vordan::db::detail {

void registerJetFunctions(sqlite3* db);

}  // namespace vordan::db::detail
