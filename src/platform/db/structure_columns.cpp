#include <algorithm>

#include "platform/db/errors.h"
#include "platform/db/jet_types.h"
#include "platform/db/relation_triggers.h"
#include "platform/db/schema_reader.h"
#include "platform/db/sql_names.h"
#include "platform/db/statement.h"
#include "platform/db/structure.h"
#include "platform/db/table_rebuild.h"

namespace vordan::db {

using detail::iequals;

namespace {

// The plan that rebuilds the table as it is: every column copied from itself.
detail::RebuildPlan planOf(const TableDef& table) {
  detail::RebuildPlan plan{table, {}};
  for (const ColumnDef& column : table.columns) plan.sources.emplace_back(column.name);
  return plan;
}

std::size_t columnIndex(const TableDef& table, std::string_view column) {
  for (std::size_t i = 0; i < table.columns.size(); ++i)
    if (iequals(table.columns[i].name, column)) return i;
  throw makeError(errors::ItemNotFound, std::string(column));
}

bool hasColumn(const TableDef& table, std::string_view column) {
  return std::any_of(table.columns.begin(), table.columns.end(),
                     [&](const ColumnDef& c) { return iequals(c.name, column); });
}

void insertColumn(detail::RebuildPlan& plan, const ColumnDef& column, std::optional<int> ordinal) {
  const auto size = static_cast<int>(plan.target.columns.size());
  const int at = ordinal ? std::clamp(*ordinal, 0, size) : size;
  plan.target.columns.insert(plan.target.columns.begin() + at, column);
  plan.sources.insert(plan.sources.begin() + at, std::nullopt);
}

// Jet leaves existing rows Null in a new column that is not required; SQLite's ADD
// COLUMN would show them the default.
void addColumnInPlace(const detail::SessionPtr& session, const TableDef& table, const ColumnDef& column) {
  Transaction transaction(session);
  detail::execSql(session->handle(), "ALTER TABLE " + detail::quoteIdent(table.name) + " ADD COLUMN " +
                                         columnDefinitionSql(column, false));
  if (column.defaultValue && !column.required)
    detail::execSql(session->handle(), "UPDATE " + detail::quoteIdent(table.name) + " SET " +
                                           detail::quoteIdent(column.name) + " = NULL");
  transaction.commit();
}

}  // namespace

void addColumn(Connection& connection, std::string_view table, const ColumnDef& column,
               std::optional<int> ordinal) {
  const auto& session = connection.session();
  const TableDef def = detail::readTableDef(session, table);
  if (column.name.empty()) throw makeError(errors::InvalidArgument, {}, "Campo senza nome.");
  if (hasColumn(def, column.name)) throw makeError(errors::FieldDefinedTwice, column.name);
  const bool atEnd = !ordinal || *ordinal >= static_cast<int>(def.columns.size());
  const bool alterable = column.type != JetType::Counter && !(column.required && !column.defaultValue);
  if (atEnd && alterable) {
    addColumnInPlace(session, def, column);
    return;
  }
  detail::RebuildPlan plan = planOf(def);
  insertColumn(plan, column, ordinal);
  detail::rebuildTable(session, plan);
}

void renameColumn(Connection& connection, std::string_view table, std::string_view column,
                  std::string_view newName) {
  const auto& session = connection.session();
  const TableDef def = detail::readTableDef(session, table);
  const std::size_t at = columnIndex(def, column);
  if (newName.empty()) throw makeError(errors::InvalidArgument, {}, "Nome del campo vuoto.");
  if (!iequals(column, newName) && hasColumn(def, newName))
    throw makeError(errors::FieldDefinedTwice, std::string(newName));
  const std::string oldName = def.columns[at].name;
  detail::RebuildPlan plan = planOf(def);
  plan.target.columns[at].name = newName;
  for (IndexDef& index : plan.target.indexes)
    for (std::string& c : index.columns)
      if (iequals(c, oldName)) c = newName;
  Transaction transaction(connection);
  detail::renameRelationColumn(session, def.name, oldName, newName);
  detail::rebuildTable(session, plan);
  transaction.commit();
}

void resizeColumn(Connection& connection, std::string_view table, std::string_view column, int size) {
  const auto& session = connection.session();
  const TableDef def = detail::readTableDef(session, table);
  const std::size_t at = columnIndex(def, column);
  if (def.columns[at].type != JetType::Text)
    throw makeError(errors::InvalidArgument, {}, "Il campo '" + def.columns[at].name + "' non è di tipo testo.");
  if (size < 1 || size > kDefaultTextSize)
    throw makeError(errors::InvalidArgument, {}, "Dimensione " + std::to_string(size) + " non valida.");
  const std::string name = detail::quoteIdent(def.columns[at].name);
  const Variant longer = connection.scalar("SELECT count(*) FROM " + detail::quoteIdent(def.name) +
                                               " WHERE length(" + name + ") > ?1",
                                           {size});
  if (longer.asInteger() > 0)
    throw makeError(errors::FieldTooSmall, def.columns[at].name,
                    std::to_string(longer.asInteger()) + " righe hanno un testo più lungo di " +
                        std::to_string(size) + " caratteri.");
  detail::RebuildPlan plan = planOf(def);
  plan.target.columns[at].size = size;
  detail::rebuildTable(session, plan);
}

void dropColumn(Connection& connection, std::string_view table, std::string_view column) {
  const auto& session = connection.session();
  const TableDef def = detail::readTableDef(session, table);
  const std::size_t at = columnIndex(def, column);
  const std::string name = def.columns[at].name;
  for (const IndexDef& index : def.indexes)
    for (const std::string& c : index.columns)
      if (iequals(c, name)) throw makeError(errors::FieldInIndex, name);
  for (const RelationDef& relation : detail::readRelations(session))
    if (detail::inRelation(relation, def.name, name)) throw makeError(errors::InRelationship, name);
  if (def.columns.size() == 1)
    throw makeError(errors::InvalidArgument, {}, "La tabella '" + def.name + "' resterebbe senza campi.");
  detail::RebuildPlan plan = planOf(def);
  plan.target.columns.erase(plan.target.columns.begin() + static_cast<std::ptrdiff_t>(at));
  plan.sources.erase(plan.sources.begin() + static_cast<std::ptrdiff_t>(at));
  detail::rebuildTable(session, plan);
}

void setPrimaryKey(Connection& connection, std::string_view table,
                   const std::vector<std::string>& columns, std::string_view indexName) {
  const auto& session = connection.session();
  const TableDef def = detail::readTableDef(session, table);
  detail::RebuildPlan plan = planOf(def);
  auto& indexes = plan.target.indexes;
  indexes.erase(std::remove_if(indexes.begin(), indexes.end(),
                               [&](const IndexDef& i) { return i.primary || iequals(i.name, indexName); }),
                indexes.end());
  IndexDef primary{std::string(indexName), {}, true, true};
  for (const std::string& column : columns) primary.columns.push_back(def.columns[columnIndex(def, column)].name);
  indexes.insert(indexes.begin(), primary);
  detail::rebuildTable(session, plan);
}

void addCounter(Connection& connection, std::string_view table, std::string_view column,
                std::optional<int> ordinal) {
  const auto& session = connection.session();
  const TableDef def = detail::readTableDef(session, table);
  if (hasColumn(def, column)) throw makeError(errors::FieldDefinedTwice, std::string(column));
  for (const ColumnDef& c : def.columns)
    if (c.type == JetType::Counter)
      throw makeError(errors::InvalidArgument, {}, "La tabella '" + def.name + "' ha già un contatore.");
  detail::RebuildPlan plan = planOf(def);
  insertColumn(plan, ColumnDef{std::string(column), JetType::Counter, 0, false, std::nullopt}, ordinal);
  detail::rebuildTable(session, plan);
}

}  // namespace vordan::db
