/*
 * Lists, finds, creates and drops tables and indexes. Names given by callers are resolved to their
 * stored spelling first, and the layer's internal tables are filtered out of lists or refused. A
 * primary index is created through setPrimaryKey and dropped with a rebuild; any other index is
 * created or dropped with one statement.
 */
#include <algorithm>

#include "platform/db/errors.h"
#include "platform/db/metadata.h"
#include "platform/db/relation_triggers.h"
#include "platform/db/schema_reader.h"
#include "platform/db/sql_names.h"
#include "platform/db/statement.h"
#include "platform/db/structure.h"
#include "platform/db/table_rebuild.h"
#include "platform/db/table_sql.h"

namespace vordan::db {

using detail::iequals;

std::vector<std::string> listTables(Connection& connection) {
  std::vector<std::string> tables;
  Statement list(connection.session(),
                 "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name COLLATE NOCASE");
  while (list.step()) {
    std::string name = list.column(0).asString();
    // The layer's own tables are left out.
    if (!detail::isInternalTable(name)) tables.push_back(std::move(name));
  }
  return tables;
}

bool tableExists(Connection& connection, std::string_view table) {
  const auto name = detail::storedName(connection.session(), "table", table);
  return name && !detail::isInternalTable(*name);
}

bool columnExists(Connection& connection, std::string_view table, std::string_view column) {
  const auto columns = listColumns(connection, table);
  return std::any_of(columns.begin(), columns.end(),
                     [&](const ColumnDef& c) { return iequals(c.name, column); });
}

std::vector<ColumnDef> listColumns(Connection& connection, std::string_view table) {
  const auto& session = connection.session();
  return detail::readColumns(session, detail::requireTable(session, table));
}

std::vector<std::string> readableColumns(Connection& connection, std::string_view tableOrQuery) {
  const auto& session = connection.session();
  auto name = detail::storedName(session, "table", tableOrQuery);
  // A table of the name is found before a view.
  if (!name) name = detail::storedName(session, "view", tableOrQuery);
  if (!name || detail::isInternalTable(*name))
    throw makeError(errors::ObjectNotFound, std::string(tableOrQuery));
  // "WHERE 0" lets the statement be prepared for its column names; it is never stepped.
  Statement select(session, "SELECT * FROM " + detail::quoteIdent(*name) + " WHERE 0");
  std::vector<std::string> names;
  for (int i = 0; i < select.columnCount(); ++i) names.push_back(select.columnName(i));
  return names;
}

std::vector<IndexDef> listIndexes(Connection& connection, std::string_view table) {
  const auto& session = connection.session();
  return detail::readIndexes(session, detail::requireTable(session, table));
}

TableDef tableDef(Connection& connection, std::string_view table) {
  return detail::readTableDef(connection.session(), table);
}

void createTable(Connection& connection, const TableDef& table) {
  const auto& session = connection.session();
  // Validated before the name check.
  detail::validateTableDef(table);
  // A view of the name blocks the table too.
  if (detail::storedName(session, "table", table.name) || detail::storedName(session, "view", table.name))
    throw makeError(errors::TableExists, table.name);
  // The table and its indexes are made together or not at all.
  Transaction transaction(connection);
  detail::execSql(session->handle(), detail::createTableSql(table.name, table));
  for (const IndexDef& index : table.indexes)
    detail::execSql(session->handle(), detail::createIndexSql(table.name, index));
  transaction.commit();
}

void dropTable(Connection& connection, std::string_view table) {
  const auto& session = connection.session();
  const auto name = detail::storedName(session, "table", table);
  if (!name || detail::isInternalTable(*name)) throw makeError(errors::ItemNotFound, std::string(table));
  // Refused whether the table is the primary or the foreign side.
  for (const RelationDef& relation : detail::readRelations(session))
    if (detail::inRelation(relation, *name)) throw makeError(errors::InRelationship, *name);
  detail::execSql(session->handle(), "DROP TABLE " + detail::quoteIdent(*name));
}

void createIndex(Connection& connection, std::string_view table, const IndexDef& index) {
  const auto& session = connection.session();
  TableDef def = detail::readTableDef(session, table);
  for (const IndexDef& existing : def.indexes) {
    if (iequals(existing.name, index.name)) throw makeError(errors::ObjectExists, index.name);
    // A second primary index is refused.
    if (existing.primary && index.primary)
      throw makeError(errors::InvalidArgument, {}, "La tabella '" + def.name + "' ha già una chiave primaria.");
  }
  def.indexes.push_back(index);
  // def is a copy used only for validation with the new index added; nothing is written from it.
  detail::validateTableDef(def);
  if (index.primary) {
    // The primary key goes through setPrimaryKey, using the table's stored name.
    setPrimaryKey(connection, def.name, index.columns, index.name);
    return;
  }
  detail::execSql(session->handle(), detail::createIndexSql(def.name, index));
}

void dropIndex(Connection& connection, std::string_view table, std::string_view index) {
  const auto& session = connection.session();
  TableDef def = detail::readTableDef(session, table);
  const auto found = std::find_if(def.indexes.begin(), def.indexes.end(),
                                  [&](const IndexDef& i) { return iequals(i.name, index); });
  if (found == def.indexes.end()) throw makeError(errors::ItemNotFound, std::string(index));
  // The rebuild makes the table again without this index.
  if (found->primary) {
    // The key columns lose their not-Null rule with the index: a rebuild.
    def.indexes.erase(found);
    detail::rebuildTable(session, detail::unchangedPlan(def));
    return;
  }
  // The name the layer gives the indexes it makes; an index made elsewhere is dropped by its own
  // name.
  std::string sqliteName = detail::sqliteIndexName(def.name, found->name, false);
  if (!detail::storedName(session, "index", sqliteName)) sqliteName = found->name;  // not made here
  detail::execSql(session->handle(), "DROP INDEX " + detail::quoteIdent(sqliteName));
}

bool sameName(std::string_view a, std::string_view b) { return detail::iequals(a, b); }

TableDef selectIntoStructure(const TableDef& source, std::string name) {
  TableDef copy;
  copy.name = std::move(name);
  // Each column is taken by value; the copy gets no indexes.
  for (ColumnDef c : source.columns) {
    if (c.type == JetType::Counter) c.type = JetType::Long;
    c.required = false;
    c.defaultValue.reset();
    copy.columns.push_back(std::move(c));
  }
  return copy;
}

}  // namespace vordan::db
