#pragma once
// Reading a table's structure back from the database: its columns with their Jet types
// (from the declared types, jet_types.h) and its indexes (from their names, which carry
// the table, the Jet index name and whether it is the primary one: "pk:Table.ID",
// "ix:Table.Name"; SQLite's index names are global, Jet's belong to their table).
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/definitions.h"
#include "platform/db/session.h"

namespace vordan::db::detail {

std::string sqliteIndexName(std::string_view table, std::string_view index, bool primary);

// The table's name as stored; 3078 when there is no such table.
std::string requireTable(const SessionPtr& session, std::string_view table);

std::vector<ColumnDef> readColumns(const SessionPtr& session, std::string_view table);
std::vector<IndexDef> readIndexes(const SessionPtr& session, std::string_view table);
TableDef readTableDef(const SessionPtr& session, std::string_view table);

}  // namespace vordan::db::detail
