#pragma once
// The SQL that makes a table of a TableDef: its columns (jet_types.h) and its indexes
// (schema_reader.h names them).
#include <string>
#include <string_view>

#include "platform/db/definitions.h"

namespace vordan::db::detail {

// Refuses a definition Jet would refuse: no columns or a name used twice (3191), two
// counters or two primary indexes (3001), an index on a missing column (3265), two
// indexes of one name (3012).
void validateTableDef(const TableDef& table);

std::string createTableSql(std::string_view name, const TableDef& table);  // no indexes
std::string createIndexSql(std::string_view table, const IndexDef& index);

}  // namespace vordan::db::detail
