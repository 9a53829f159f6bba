#pragma once
// The stored queries of the current database, in the text in force after the last
// structure step, written in SQLite's dialect. Each is kept as a view whose column names
// are those its readers use: the bare column name, or "Table.Col" where two columns of
// the select list share a name (the names the readers of the query use).
#include <string_view>
#include <vector>

#include "platform/db/definitions.h"

namespace vordan::database {

// Every stored query, in creation order (a query comes after the queries it reads).
const std::vector<db::QueryDef>& queryCorrenti();

// A stored query by name, without regard to case; throws std::out_of_range.
const db::QueryDef& query(std::string_view nome);

}  // namespace vordan::database
