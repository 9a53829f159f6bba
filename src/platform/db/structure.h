#pragma once
// The structure API: tables, columns, indexes, relations and stored queries of
// the database, described with the types of definitions.h. Names are found without
// regard to case, as Jet found them. Every operation is one transaction: a failure
// leaves the structure and the data as they were.
//
// SQLite cannot add a column at a position, rename, resize or drop one, or change a
// table's primary key in place; those operations rebuild the table (a new table, every
// row copied with its row number, the old one dropped, the new one renamed, its
// indexes, relation triggers and triggers made again). Stored queries (views) that use
// the table keep working. Existing rows get Null in a column added to them, as with Jet
// (a column's default applies to new rows), unless the column is required.
//
// Relations live in a metadata table; an enforced relation is kept by triggers: a
// foreign row needs its primary row (3201), a primary row with foreign rows cannot be
// deleted or change its key (3200) unless the relation cascades the delete (or update).
// Stored queries are views, with the column names given in their definition.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/definitions.h"

namespace vordan::db {

// Object names compare as Jet compared them: without regard to the case of ASCII letters.
bool sameName(std::string_view a, std::string_view b);

// The structure a "SELECT source.* INTO name" gives: the same columns, names, types and
// sizes, counters turned into plain Long, nothing required, no defaults and no index.
TableDef selectIntoStructure(const TableDef& source, std::string name);

// Tables and their structure (the layer's own tables are never listed).
std::vector<std::string> listTables(Connection& connection);
bool tableExists(Connection& connection, std::string_view table);
bool columnExists(Connection& connection, std::string_view table, std::string_view column);
std::vector<ColumnDef> listColumns(Connection& connection, std::string_view table);  // in order
// The column names a reader of the table or stored query sees, in order; 3078 when
// neither exists.
std::vector<std::string> readableColumns(Connection& connection, std::string_view tableOrQuery);
std::vector<IndexDef> listIndexes(Connection& connection, std::string_view table);
TableDef tableDef(Connection& connection, std::string_view table);
void createTable(Connection& connection, const TableDef& table);
void dropTable(Connection& connection, std::string_view table);  // 3303 while in a relation

// Columns. `ordinal` is the 0-based position the column takes (the end when absent or
// beyond it).
void addColumn(Connection& connection, std::string_view table, const ColumnDef& column,
               std::optional<int> ordinal = std::nullopt);
void renameColumn(Connection& connection, std::string_view table, std::string_view column,
                  std::string_view newName);
// A Text column's size; 3163 when a stored value is longer than the new size.
void resizeColumn(Connection& connection, std::string_view table, std::string_view column, int size);
// 3280 when the column is part of an index, 3303 when part of a relation.
void dropColumn(Connection& connection, std::string_view table, std::string_view column);
// Replaces the primary index (whatever its name) with one on `columns`: 3022 when the
// rows repeat a key, 3058 when a key column holds Null.
void setPrimaryKey(Connection& connection, std::string_view table,
                   const std::vector<std::string>& columns, std::string_view indexName = "ID");
// Adds a Counter column; the existing rows are numbered 1, 2, ... in their order.
void addCounter(Connection& connection, std::string_view table, std::string_view column,
                std::optional<int> ordinal = std::nullopt);

// Several changes to one table made in one pass, each with the outcome the single
// operation above would give. The columns are added in their order, each at its ordinal
// in the table as the columns before it left it, so a list placed as successive
// addColumn calls would place it lands the same; the rows already there get
// `existingRows` in the column (absent: as addColumn leaves them). A primary key, when
// given, replaces the table's as setPrimaryKey does, and may name the new columns. When
// every column goes at the end and the engine can add it there, the columns are added in
// place and one UPDATE gives the rows their values; otherwise one rebuild makes it all.
struct NewColumn {
  ColumnDef column;
  std::optional<int> ordinal;
  std::optional<Variant> existingRows;
};
struct TableChanges {
  std::vector<NewColumn> columns;
  std::optional<IndexDef> primaryKey;  // its name as setPrimaryKey's indexName
};
void changeTable(Connection& connection, std::string_view table, const TableChanges& changes);

// Indexes. A primary index is created or dropped as with setPrimaryKey (a rebuild).
void createIndex(Connection& connection, std::string_view table, const IndexDef& index);
void dropIndex(Connection& connection, std::string_view table, std::string_view index);

// Relations.
void createRelation(Connection& connection, const RelationDef& relation);
void dropRelation(Connection& connection, std::string_view name);
std::vector<RelationDef> listRelations(Connection& connection);
bool relationExists(Connection& connection, std::string_view name);

// Stored queries. `sql` is a SELECT in SQLite's dialect (a trailing ';' is dropped).
void createQuery(Connection& connection, const QueryDef& query);   // 3012 when it exists
void replaceQuery(Connection& connection, const QueryDef& query);  // 3265 when it does not
void dropQuery(Connection& connection, std::string_view name);     // 3265 when it does not
std::vector<QueryDef> listQueries(Connection& connection);
bool queryExists(Connection& connection, std::string_view name);

}  // namespace vordan::db
