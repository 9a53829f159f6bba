/*
 * Changes columns and the primary key of one table. Each operation reads the table's definition,
 * builds an unchanged RebuildPlan, edits its target columns and indexes while keeping plan.sources
 * index-aligned with target.columns, and hands it to rebuildTable. changeTable can instead add
 * columns with ALTER TABLE and give the old rows their values with one UPDATE. addColumn and
 * setPrimaryKey are changeTable with a single change.
 */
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

// Gives the position, so callers can read the column's stored spelling from it; ItemNotFound when
// absent.
std::size_t columnIndex(const TableDef& table, std::string_view column) {
  for (std::size_t i = 0; i < table.columns.size(); ++i)
    if (iequals(table.columns[i].name, column)) return i;
  throw makeError(errors::ItemNotFound, std::string(column));
}

bool hasColumn(const TableDef& table, std::string_view column) {
  return std::any_of(table.columns.begin(), table.columns.end(),
                     [&](const ColumnDef& c) { return iequals(c.name, column); });
}

// The place the column takes; the end when absent or beyond it.
std::size_t placeOf(const detail::RebuildPlan& plan, std::optional<int> ordinal) {
  const auto size = static_cast<int>(plan.target.columns.size());
  // With 3 columns: ordinal 7 gives 3 (the end), -2 gives 0, absent gives 3.
  return static_cast<std::size_t>(ordinal ? std::clamp(*ordinal, 0, size) : size);
}

// A new column: no old column to copy it from.
void insertColumn(detail::RebuildPlan& plan, const ColumnDef& column, std::optional<int> ordinal) {
  const auto at = static_cast<std::ptrdiff_t>(placeOf(plan, ordinal));
  plan.target.columns.insert(plan.target.columns.begin() + at, column);
  // A default source at the same index keeps sources aligned with target.columns.
  plan.sources.emplace(plan.sources.begin() + at);
}

// SQLite adds a column in place only at the end, and not a counter nor a required column
// without a default (the rows there would have nothing to hold).
bool addableInPlace(const ColumnDef& column) {
  // A required column with a default qualifies; a required one without a default or any Counter
  // does not.
  return column.type != JetType::Counter && !(column.required && !column.defaultValue);
}

// Jet leaves existing rows Null in a new column that is not required; SQLite's ADD
// COLUMN would show them the default. One UPDATE gives every added column its value.
void addColumnsInPlace(const detail::SessionPtr& session, const TableDef& table,
                       const std::vector<NewColumn>& columns) {
  // The ALTERs and the UPDATE commit as one.
  Transaction transaction(session);
  std::string assignments;
  std::vector<std::pair<const Variant*, JetType>> bound;
  for (const NewColumn& added : columns) {
    const ColumnDef& column = added.column;
    detail::execSql(session->handle(), "ALTER TABLE " + detail::quoteIdent(table.name) +
                                           " ADD COLUMN " + columnDefinitionSql(column, false));
    std::string value;
    // Rows given a value take it bound as the column's type; a column with a default that is not
    // required is set back to Null, undoing SQLite's fill with the default; a column without a
    // default already reads Null, and a required one keeps its default.
    if (added.existingRows) {
      bound.emplace_back(&*added.existingRows, column.type);
      // Parameters count only the bound columns: A (value), B (default), C (value) gives "A = ?1,
      // B = NULL, C = ?2".
      value = "?" + std::to_string(bound.size());
    } else if (column.defaultValue && !column.required) {
      value = "NULL";
    } else {
      continue;
    }
    assignments += (assignments.empty() ? "" : ", ") + detail::quoteIdent(column.name) + " = " + value;
  }
  if (!assignments.empty()) {
    Statement update(session, "UPDATE " + detail::quoteIdent(table.name) + " SET " + assignments);
    for (std::size_t i = 0; i < bound.size(); ++i)
      update.bind(static_cast<int>(i + 1), *bound[i].first, bound[i].second);
    // An UPDATE yields no rows; stepping until false runs it to the end.
    while (update.step()) {
    }
  }
  transaction.commit();
}

// The primary index, whatever its name, and any index of the key's name give way to it.
void replacePrimaryKey(detail::RebuildPlan& plan, const IndexDef& key) {
  auto& indexes = plan.target.indexes;
  // Dropping any index with the key's name lets the new primary index take that name.
  indexes.erase(std::remove_if(indexes.begin(), indexes.end(),
                               [&](const IndexDef& i) { return i.primary || iequals(i.name, key.name); }),
                indexes.end());
  IndexDef primary{key.name, {}, true, true};
  for (const std::string& column : key.columns)
    primary.columns.push_back(plan.target.columns[columnIndex(plan.target, column)].name);
  indexes.insert(indexes.begin(), primary);
}

}  // namespace

void changeTable(Connection& connection, std::string_view table, const TableChanges& changes) {
  const auto& session = connection.session();
  const TableDef def = detail::readTableDef(session, table);
  detail::RebuildPlan plan = detail::unchangedPlan(def);
  // A new primary key always needs a rebuild.
  bool inPlace = !changes.primaryKey;
  for (const NewColumn& added : changes.columns) {
    const ColumnDef& column = added.column;
    if (column.name.empty()) throw makeError(errors::InvalidArgument, {}, "Campo senza nome.");
    // Checked against the target, so two new columns of one name in the list are refused too.
    if (hasColumn(plan.target, column.name)) throw makeError(errors::FieldDefinedTwice, column.name);
    const std::size_t at = placeOf(plan, added.ordinal);
    // The place is taken before the insert: a 3-column table given two columns without ordinals
    // places them at 3 and then 4, both at the end, so both go in place; an ordinal of 1 forces a
    // rebuild.
    inPlace = inPlace && at == plan.target.columns.size() && addableInPlace(column);
    insertColumn(plan, column, added.ordinal);
    // at is the place insertColumn used, as both call placeOf with the same plan and ordinal.
    plan.sources[at].value = added.existingRows;
  }
  if (changes.primaryKey) replacePrimaryKey(plan, *changes.primaryKey);
  if (inPlace) {
    // No columns and no key: nothing is done.
    if (!changes.columns.empty()) addColumnsInPlace(session, def, changes.columns);
    return;
  }
  detail::rebuildTable(session, plan);
}

void addColumn(Connection& connection, std::string_view table, const ColumnDef& column,
               std::optional<int> ordinal) {
  changeTable(connection, table, {{{column, ordinal, std::nullopt}}, std::nullopt});
}

void renameColumn(Connection& connection, std::string_view table, std::string_view column,
                  std::string_view newName) {
  const auto& session = connection.session();
  const TableDef def = detail::readTableDef(session, table);
  const std::size_t at = columnIndex(def, column);
  if (newName.empty()) throw makeError(errors::InvalidArgument, {}, "Nome del campo vuoto.");
  // A new name differing only in case is allowed.
  if (!iequals(column, newName) && hasColumn(def, newName))
    throw makeError(errors::FieldDefinedTwice, std::string(newName));
  const std::string oldName = def.columns[at].name;
  detail::RebuildPlan plan = detail::unchangedPlan(def);
  plan.target.columns[at].name = newName;
  for (IndexDef& index : plan.target.indexes)
    for (std::string& c : index.columns)
      if (iequals(c, oldName)) c = newName;
  // The relation metadata and the rebuilt table change together, so a relation never names the old
  // column.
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
  // Sizes run from 1 to kDefaultTextSize.
  if (size < 1 || size > kDefaultTextSize)
    throw makeError(errors::InvalidArgument, {}, "Dimensione " + std::to_string(size) + " non valida.");
  const std::string name = detail::quoteIdent(def.columns[at].name);
  // length counts characters; Null values give Null and are not counted. At size 10 a 12-character
  // value counts and the resize is refused.
  const Variant longer = connection.scalar("SELECT count(*) FROM " + detail::quoteIdent(def.name) +
                                               " WHERE length(" + name + ") > ?1",
                                           {size});
  if (longer.asInteger() > 0)
    throw makeError(errors::FieldTooSmall, def.columns[at].name,
                    std::to_string(longer.asInteger()) + " righe hanno un testo più lungo di " +
                        std::to_string(size) + " caratteri.");
  detail::RebuildPlan plan = detail::unchangedPlan(def);
  plan.target.columns[at].size = size;
  detail::rebuildTable(session, plan);
}

void dropColumn(Connection& connection, std::string_view table, std::string_view column) {
  const auto& session = connection.session();
  const TableDef def = detail::readTableDef(session, table);
  const std::size_t at = columnIndex(def, column);
  const std::string name = def.columns[at].name;
  // Every index is checked, the primary one included, before any relation.
  for (const IndexDef& index : def.indexes)
    for (const std::string& c : index.columns)
      if (iequals(c, name)) throw makeError(errors::FieldInIndex, name);
  for (const RelationDef& relation : detail::readRelations(session))
    if (detail::inRelation(relation, def.name, name)) throw makeError(errors::InRelationship, name);
  // A table must keep at least one column.
  if (def.columns.size() == 1)
    throw makeError(errors::InvalidArgument, {}, "La tabella '" + def.name + "' resterebbe senza campi.");
  detail::RebuildPlan plan = detail::unchangedPlan(def);
  plan.target.columns.erase(plan.target.columns.begin() + static_cast<std::ptrdiff_t>(at));
  // Erased at the same index as the column, keeping the two lists aligned.
  plan.sources.erase(plan.sources.begin() + static_cast<std::ptrdiff_t>(at));
  detail::rebuildTable(session, plan);
}

void setPrimaryKey(Connection& connection, std::string_view table,
                   const std::vector<std::string>& columns, std::string_view indexName) {
  // With no columns and a key, changeTable always rebuilds.
  changeTable(connection, table, {{}, IndexDef{std::string(indexName), columns, true, true}});
}

void addCounter(Connection& connection, std::string_view table, std::string_view column,
                std::optional<int> ordinal) {
  const auto& session = connection.session();
  const TableDef def = detail::readTableDef(session, table);
  if (hasColumn(def, column)) throw makeError(errors::FieldDefinedTwice, std::string(column));
  // A table holds at most one Counter.
  for (const ColumnDef& c : def.columns)
    if (c.type == JetType::Counter)
      throw makeError(errors::InvalidArgument, {}, "La tabella '" + def.name + "' ha già un contatore.");
  detail::RebuildPlan plan = detail::unchangedPlan(def);
  insertColumn(plan, ColumnDef{std::string(column), JetType::Counter, 0, false, std::nullopt}, ordinal);
  // Always a rebuild: a Counter is never added in place.
  detail::rebuildTable(session, plan);
}

}  // namespace vordan::db
