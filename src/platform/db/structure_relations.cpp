/*
 * Creates, drops and lists relations kept in the layer's metadata table. createRelation checks the
 * name and fields, resolves the tables and columns to their stored spelling, refuses orphans for
 * an enforced relation, then writes the metadata row and the triggers in one transaction.
 * dropRelation removes the triggers and then the row. Existence checks read every relation and
 * compare names without regard to case.
 */
#include <algorithm>

#include "platform/db/errors.h"
#include "platform/db/relation_triggers.h"
#include "platform/db/schema_reader.h"
#include "platform/db/sql_names.h"
#include "platform/db/statement.h"
#include "platform/db/structure.h"

namespace vordan::db {

using detail::iequals;

namespace {

// The relation with the stored names of its tables and columns.
RelationDef resolved(const detail::SessionPtr& session, const RelationDef& relation) {
  RelationDef r = relation;
  r.table = detail::requireTable(session, relation.table);
  r.foreignTable = detail::requireTable(session, relation.foreignTable);
  const auto primaryColumns = detail::readColumns(session, r.table);
  const auto foreignColumns = detail::readColumns(session, r.foreignTable);
  // Gives a column's stored spelling; ItemNotFound with the name as given when absent.
  const auto stored = [](const std::vector<ColumnDef>& columns, const std::string& name) {
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [&](const ColumnDef& c) { return iequals(c.name, name); });
    if (found == columns.end()) throw makeError(errors::ItemNotFound, name);
    return found->name;
  };
  // Each field pair is a primary-table column and its foreign-table column.
  for (auto& [pc, fc] : r.fields) {
    pc = stored(primaryColumns, pc);
    fc = stored(foreignColumns, fc);
  }
  return r;
}

// An enforced relation cannot start with foreign rows that lack their primary row.
void refuseOrphans(Connection& connection, const RelationDef& r) {
  std::string given, join;
  for (const auto& [pc, fc] : r.fields) {
    given += " AND f." + detail::quoteIdent(fc) + " IS NOT NULL";
    join += (join.empty() ? "" : " AND ") + std::string("p.") + detail::quoteIdent(pc) + " = f." +
            detail::quoteIdent(fc);
  }
  // For the pair (ID, ClienteID) this counts foreign rows where ClienteID is not Null and no
  // primary row has ID = ClienteID; "WHERE 1" lets every condition begin with AND, and a row with
  // Null in any key column is not counted.
  const Variant orphans = connection.scalar(
      "SELECT count(*) FROM " + detail::quoteIdent(r.foreignTable) + " f WHERE 1" + given +
      " AND NOT EXISTS (SELECT 1 FROM " + detail::quoteIdent(r.table) + " p WHERE " + join + ")");
  if (orphans.asInteger() > 0)
    throw makeError(errors::RelatedRecordRequired, r.table,
                    std::to_string(orphans.asInteger()) + " righe di '" + r.foreignTable +
                        "' non hanno il record correlato.");
}

}  // namespace

void createRelation(Connection& connection, const RelationDef& relation) {
  const auto& session = connection.session();
  if (relation.name.empty() || relation.fields.empty())
    throw makeError(errors::InvalidArgument, {}, "Relazione senza nome o senza campi.");
  // Checked before the names are resolved, so an existing name fails first.
  if (relationExists(connection, relation.name)) throw makeError(errors::ObjectExists, relation.name);
  const RelationDef r = resolved(session, relation);
  // Orphans are counted before the transaction opens; a relation that is not enforced accepts
  // them.
  if (r.enforced) refuseOrphans(connection, r);
  Transaction transaction(connection);
  detail::writeRelation(session, r);
  detail::createRelationTriggers(session, r);
  transaction.commit();
}

void dropRelation(Connection& connection, std::string_view name) {
  const auto& session = connection.session();
  if (!relationExists(connection, name)) throw makeError(errors::ItemNotFound, std::string(name));
  Transaction transaction(connection);
  detail::dropRelationTriggers(session, name);
  detail::deleteRelation(session, name);
  transaction.commit();
}

std::vector<RelationDef> listRelations(Connection& connection) {
  return detail::readRelations(connection.session());
}

bool relationExists(Connection& connection, std::string_view name) {
  // Reads the whole relation list for each check.
  const auto relations = listRelations(connection);
  return std::any_of(relations.begin(), relations.end(),
                     [&](const RelationDef& r) { return iequals(r.name, name); });
}

}  // namespace vordan::db
