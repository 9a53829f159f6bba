/*
 * Builds the CREATE TABLE and CREATE INDEX text for a TableDef and checks the definition
 * beforehand. Neither builder calls validateTableDef, so a caller such as rebuildTable runs it
 * first. createTableSql takes the name apart from the definition, which lets rebuildTable create
 * the new structure under a temporary name and add each index with createIndexSql once the table
 * bears its final name.
 */
#include "platform/db/table_sql.h"

#include <algorithm>

#include "platform/db/errors.h"
#include "platform/db/jet_types.h"
#include "platform/db/schema_reader.h"
#include "platform/db/sql_names.h"

namespace vordan::db::detail {

namespace {

// The first index marked primary. After validateTableDef there is at most one, so it is the
// table's primary key.
const IndexDef* primaryIndex(const TableDef& table) {
  for (const IndexDef& index : table.indexes)
    if (index.primary) return &index;
  return nullptr;
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return iequals(n, name); });
}

}  // namespace

void validateTableDef(const TableDef& table) {
  if (table.name.empty() || table.columns.empty())
    throw makeError(errors::InvalidArgument, {}, "Tabella '" + table.name + "' senza nome o senza campi.");
  // Column names seen so far, compared with iequals. The list is complete before any index column
  // is looked up in it, so an index may name any column, in any order.
  std::vector<std::string> names;
  int counters = 0;
  for (const ColumnDef& column : table.columns) {
    if (column.name.empty()) throw makeError(errors::InvalidArgument, {}, "Campo senza nome.");
    if (contains(names, column.name)) throw makeError(errors::FieldDefinedTwice, column.name);
    names.push_back(column.name);
    counters += column.type == JetType::Counter ? 1 : 0;
  }
  if (counters > 1)
    throw makeError(errors::InvalidArgument, {}, "La tabella '" + table.name + "' ha più di un contatore.");
  std::vector<std::string> indexNames;
  int primaries = 0;
  for (const IndexDef& index : table.indexes) {
    if (index.name.empty() || index.columns.empty())
      throw makeError(errors::InvalidArgument, {}, "Indice senza nome o senza campi.");
    if (contains(indexNames, index.name)) throw makeError(errors::ObjectExists, index.name);
    indexNames.push_back(index.name);
    primaries += index.primary ? 1 : 0;
    for (const std::string& column : index.columns)
      if (!contains(names, column)) throw makeError(errors::ItemNotFound, column);
  }
  if (primaries > 1)
    throw makeError(errors::InvalidArgument, {}, "La tabella '" + table.name + "' ha più di una chiave primaria.");
}

std::string createTableSql(std::string_view name, const TableDef& table) {
  const IndexDef* primary = primaryIndex(table);
  std::string sql = "CREATE TABLE " + quoteIdent(name) + " (";
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const ColumnDef& column = table.columns[i];
    // Tells columnDefinitionSql whether this column is among the primary index's columns; with no
    // primary index every column gets false.
    const bool inPrimaryKey = primary && contains(primary->columns, column.name);
    sql += (i ? ",\n  " : "\n  ") + columnDefinitionSql(column, inPrimaryKey);
  }
  return sql + ")";
}

std::string createIndexSql(std::string_view table, const IndexDef& index) {
  std::string columns;
  for (std::size_t i = 0; i < index.columns.size(); ++i)
    columns += (i ? ", " : "") + quoteIdent(index.columns[i]);
  // A primary index is created UNIQUE like a unique one, and its stored name comes from
  // sqliteIndexName, which also gets the primary flag. Columns A and B give a parenthesised list
  // of the two quoted names in that order.
  return std::string("CREATE ") + (index.primary || index.unique ? "UNIQUE " : "") + "INDEX " +
         quoteIdent(sqliteIndexName(table, index.name, index.primary)) + " ON " + quoteIdent(table) +
         " (" + columns + ")";
}

}  // namespace vordan::db::detail
