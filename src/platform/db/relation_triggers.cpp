/*
 * Keeps relations in a metadata table, one row per field pair, and turns an enforced relation into
 * four SQLite triggers on its two tables. readRelations groups those rows back into RelationDefs;
 * writeRelation and deleteRelation change only the rows, while the trigger functions change only
 * the triggers, so changing a relation takes both. A refused change aborts with a message of the
 * error number and a table name.
 */
#include "platform/db/relation_triggers.h"


#include "platform/db/metadata.h"
#include "platform/db/sql_names.h"
#include "platform/db/statement.h"

namespace vordan::db::detail {

namespace {

std::string triggerName(std::string_view relation, std::string_view what) {
  // Each relation gets one name per kind: ins, upd, del and key, the four that
  // dropRelationTriggers removes.
  return quoteIdent("rel:" + std::string(relation) + ":" + std::string(what));
}

// "<a>.<pc1> = <b>.<fc1> AND ..." over the field pairs.
std::string pairsEqual(const RelationDef& r, const std::string& primary, const std::string& foreign) {
  std::string sql;
  // Two pairs (a, x) and (b, y) with prefixes P and F give P.a = F.x AND P.b = F.y, the field
  // names quoted.
  for (const auto& [pc, fc] : r.fields)
    sql += (sql.empty() ? "" : " AND ") + primary + "." + quoteIdent(pc) + " = " + foreign + "." + quoteIdent(fc);
  return sql;
}

std::string raise(long number, const std::string& table) {
  // RAISE(ABORT) ends the statement with the message, for example 3201|Clienti for a missing
  // primary row.
  return "SELECT RAISE(ABORT, " + quoteLiteral(std::to_string(number) + "|" + table) + ");";
}

std::string columnList(const RelationDef& r, bool primary) {
  std::string sql;
  for (const auto& [pc, fc] : r.fields) sql += (sql.empty() ? "" : ", ") + quoteIdent(primary ? pc : fc);
  return sql;
}

std::string relationsTableExists() {
  return "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = " + quoteLiteral(kRelationsTable);
}

}  // namespace

std::vector<RelationDef> readRelations(const SessionPtr& session) {
  std::vector<RelationDef> relations;
  // Without the metadata table there are no relations, and the result is empty.
  if (!Statement(session, relationsTableExists()).step()) return relations;
  Statement rows(session,
                 "SELECT Nome, Tabella, TabellaEsterna, Campo, CampoEsterno, Applicata,"
                 " EliminaACascata, AggiornaACascata FROM " + quoteIdent(kRelationsTable) +
                 " ORDER BY Nome COLLATE NOCASE, Posizione");
  while (rows.step()) {
    const std::string name = rows.column(0).asString();
    // Rows come sorted by name and position, so a change of name starts a new relation whose
    // tables and flags come from its first row; every row adds its field pair.
    if (relations.empty() || relations.back().name != name) {
      RelationDef r;
      r.name = name;
      r.table = rows.column(1).asString();
      r.foreignTable = rows.column(2).asString();
      r.enforced = rows.column(5).asInteger() != 0;
      r.cascadeDelete = rows.column(6).asInteger() != 0;
      r.cascadeUpdate = rows.column(7).asInteger() != 0;
      relations.push_back(std::move(r));
    }
    relations.back().fields.emplace_back(rows.column(3).asString(), rows.column(4).asString());
  }
  return relations;
}

void writeRelation(const SessionPtr& session, const RelationDef& r) {
  ensureMetadata(*session);
  Statement insert(session, "INSERT INTO " + quoteIdent(kRelationsTable) +
                                " (Nome, Posizione, Tabella, TabellaEsterna, Campo, CampoEsterno,"
                                " Applicata, EliminaACascata, AggiornaACascata)"
                                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  // Posizione holds the pair's 0-based index, which readRelations sorts by to restore the order.
  for (std::size_t i = 0; i < r.fields.size(); ++i)
    insert.execute({r.name, static_cast<long long>(i), r.table, r.foreignTable, r.fields[i].first,
                    r.fields[i].second, r.enforced ? 1 : 0, r.cascadeDelete ? 1 : 0,
                    r.cascadeUpdate ? 1 : 0});
}

void deleteRelation(const SessionPtr& session, std::string_view name) {
  if (!Statement(session, relationsTableExists()).step()) return;
  Statement(session, "DELETE FROM " + quoteIdent(kRelationsTable) + " WHERE Nome = ?1")
      .execute({std::string(name)});
}

void createRelationTriggers(const SessionPtr& session, const RelationDef& r) {
  if (!r.enforced) return;
  const std::string primary = quoteIdent(r.table), foreign = quoteIdent(r.foreignTable);
  // A foreign row whose key fields are all given needs its primary row.
  std::string given;
  // A foreign row with any key field Null passes, since the orphan test needs all of them given.
  for (const auto& [pc, fc] : r.fields) given += "NEW." + quoteIdent(fc) + " IS NOT NULL AND ";
  const std::string orphan = given + "NOT EXISTS (SELECT 1 FROM " + primary + " WHERE " +
                             pairsEqual(r, primary, "NEW") + ")";
  std::string sql;
  sql += "CREATE TRIGGER " + triggerName(r.name, "ins") + " BEFORE INSERT ON " + foreign + " WHEN " +
         orphan + " BEGIN " + raise(3201, r.table) + " END;";
  // The update check fires only when a foreign key column is assigned.
  sql += "CREATE TRIGGER " + triggerName(r.name, "upd") + " BEFORE UPDATE OF " + columnList(r, false) +
         " ON " + foreign + " WHEN " + orphan + " BEGIN " + raise(3201, r.table) + " END;";
  const std::string children = "SELECT 1 FROM " + foreign + " WHERE " + pairsEqual(r, "OLD", foreign);
  // Deleting a primary row either deletes its children after it or, without cascade, is refused
  // with 3200 naming the foreign table while any child matches the old key.
  if (r.cascadeDelete) {
    sql += "CREATE TRIGGER " + triggerName(r.name, "del") + " AFTER DELETE ON " + primary +
           " BEGIN DELETE FROM " + foreign + " WHERE " + pairsEqual(r, "OLD", foreign) + "; END;";
  } else {
    sql += "CREATE TRIGGER " + triggerName(r.name, "del") + " BEFORE DELETE ON " + primary +
           " WHEN EXISTS (" + children + ") BEGIN " + raise(3200, r.foreignTable) + " END;";
  }
  std::string keyChanged;
  // IS NOT compares Nulls as values, so a key going from Null to a value, or back, counts as
  // changed.
  for (const auto& [pc, fc] : r.fields)
    keyChanged += (keyChanged.empty() ? "" : " OR ") + std::string("OLD.") + quoteIdent(pc) +
                  " IS NOT NEW." + quoteIdent(pc);
  // A changed primary key either carries its new values into the matching foreign rows or, without
  // cascade, is refused with 3200 while children exist.
  if (r.cascadeUpdate) {
    std::string assignments;
    for (const auto& [pc, fc] : r.fields)
      assignments += (assignments.empty() ? "" : ", ") + quoteIdent(fc) + " = NEW." + quoteIdent(pc);
    sql += "CREATE TRIGGER " + triggerName(r.name, "key") + " AFTER UPDATE OF " + columnList(r, true) +
           " ON " + primary + " WHEN " + keyChanged + " BEGIN UPDATE " + foreign + " SET " + assignments +
           " WHERE " + pairsEqual(r, "OLD", foreign) + "; END;";
  } else {
    sql += "CREATE TRIGGER " + triggerName(r.name, "key") + " BEFORE UPDATE OF " + columnList(r, true) +
           " ON " + primary + " WHEN (" + keyChanged + ") AND EXISTS (" + children + ") BEGIN " +
           raise(3200, r.foreignTable) + " END;";
  }
  // All four CREATE TRIGGER statements run as one batch.
  execSql(session->handle(), sql);
}

void dropRelationTriggers(const SessionPtr& session, std::string_view name) {
  std::string sql;
  // IF EXISTS lets this run for an unenforced relation or one already dropped.
  for (const char* what : {"ins", "upd", "del", "key"})
    sql += "DROP TRIGGER IF EXISTS " + triggerName(name, what) + ";";
  execSql(session->handle(), sql);
}

void refreshRelationTriggers(const SessionPtr& session, std::string_view table) {
  for (const RelationDef& r : readRelations(session)) {
    // Every relation touching the table on either side is dropped and rebuilt; an unenforced one
    // ends with no triggers.
    if (!inRelation(r, table)) continue;
    dropRelationTriggers(session, r.name);
    createRelationTriggers(session, r);
  }
}

bool inRelation(const RelationDef& r, std::string_view table, std::string_view column) {
  // Tables compare without regard to case; an empty column matches any, and a relation without
  // field pairs matches nothing.
  for (const auto& [pc, fc] : r.fields) {
    if (iequals(r.table, table) && (column.empty() || iequals(pc, column))) return true;
    if (iequals(r.foreignTable, table) && (column.empty() || iequals(fc, column))) return true;
  }
  return false;
}

void renameRelationColumn(const SessionPtr& session, std::string_view table, std::string_view from,
                          std::string_view to) {
  if (!Statement(session, relationsTableExists()).step()) return;
  const std::string relations = quoteIdent(kRelationsTable);
  // One argument list serves both updates: the new name, the table, the old name; the triggers are
  // left as they were.
  const std::vector<Variant> args{std::string(to), std::string(table), std::string(from)};
  Statement(session, "UPDATE " + relations + " SET Campo = ?1 WHERE Tabella = ?2 AND Campo = ?3").execute(args);
  Statement(session, "UPDATE " + relations + " SET CampoEsterno = ?1 WHERE TabellaEsterna = ?2 AND CampoEsterno = ?3")
      .execute(args);
}

}  // namespace vordan::db::detail
