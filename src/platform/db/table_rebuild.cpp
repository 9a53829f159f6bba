#include "platform/db/table_rebuild.h"

#include <utility>

#include "platform/db/connection.h"
#include "platform/db/failpoint.h"
#include "platform/db/relation_triggers.h"
#include "platform/db/sql_names.h"
#include "platform/db/statement.h"
#include "platform/db/table_sql.h"

namespace vordan::db::detail {

namespace {

int counterColumn(const TableDef& table) {
  for (std::size_t i = 0; i < table.columns.size(); ++i)
    if (table.columns[i].type == JetType::Counter) return static_cast<int>(i);
  return -1;
}

void copyRows(const SessionPtr& session, const RebuildPlan& plan, const std::string& from,
              const std::string& to) {
  const TableDef& target = plan.target;
  const int counter = counterColumn(target);
  std::string names, values;
  std::vector<std::pair<const Variant*, JetType>> bound;
  const auto add = [&](const std::string& name, const std::string& value) {
    names += (names.empty() ? "" : ", ") + name;
    values += (values.empty() ? "" : ", ") + value;
  };
  if (counter < 0) add("rowid", "rowid");  // the counter, when there is one, is the rowid
  for (std::size_t i = 0; i < target.columns.size(); ++i) {
    const ColumnDef& column = target.columns[i];
    const ColumnSource& source = plan.sources[i];
    if (source.column) {
      add(quoteIdent(column.name), quoteIdent(*source.column));
    } else if (source.value) {
      bound.emplace_back(&*source.value, column.type);
      add(quoteIdent(column.name), "?" + std::to_string(bound.size()));
    } else if (column.type != JetType::Counter && !(column.required && column.defaultValue)) {
      add(quoteIdent(column.name), "NULL");
    }
  }
  Statement copy(session, "INSERT INTO " + quoteIdent(to) + " (" + names + ") SELECT " + values +
                              " FROM " + quoteIdent(from) + " ORDER BY rowid");
  for (std::size_t i = 0; i < bound.size(); ++i)
    copy.bind(static_cast<int>(i + 1), *bound[i].first, bound[i].second);
  while (copy.step()) {
  }
}

// A kept counter goes on from where the old table's sequence stood, deleted rows
// included, so no number is given twice.
void carrySequence(const SessionPtr& session, const RebuildPlan& plan, const std::string& from,
                   const std::string& to) {
  const int counter = counterColumn(plan.target);
  if (counter < 0 || !plan.sources[static_cast<std::size_t>(counter)].column) return;
  Statement(session,
            "INSERT INTO sqlite_sequence (name, seq) SELECT ?2, seq FROM sqlite_sequence"
            " WHERE name = ?1 AND seq > coalesce((SELECT max(seq) FROM sqlite_sequence WHERE name = ?2), 0)")
      .execute({from, to});
  Statement(session,
            "DELETE FROM sqlite_sequence WHERE name = ?1 AND seq < (SELECT max(seq) FROM sqlite_sequence WHERE name = ?1)")
      .execute({to});
}

// The first column of every row `sql` gives for the table bound to ?1.
std::vector<std::string> listedFor(const SessionPtr& session, const char* sql, const std::string& table) {
  std::vector<std::string> found;
  Statement list(session, sql);
  list.bindAll({table});
  while (list.step()) found.push_back(list.column(0).asString());
  return found;
}

// The table's triggers other than those of relations, to make again after the rename.
std::vector<std::string> otherTriggers(const SessionPtr& session, const std::string& table) {
  return listedFor(session,
                   "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE"
                   " AND name NOT LIKE 'rel:%'",
                   table);
}

// The table's own indexes, as the engine names them.
std::vector<std::string> storedIndexes(const SessionPtr& session, const std::string& table) {
  return listedFor(session,
                   "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE"
                   " AND sql IS NOT NULL",
                   table);
}

}  // namespace

RebuildPlan unchangedPlan(const TableDef& table) {
  RebuildPlan plan{table, {}};
  for (const ColumnDef& column : table.columns) plan.sources.emplace_back(column.name);
  return plan;
}

void rebuildTable(const SessionPtr& session, const RebuildPlan& plan) {
  validateTableDef(plan.target);
  const std::string& name = plan.target.name;
  const std::string temporary = "_rebuild_" + name;
  Transaction transaction(session);
  sqlite3* db = session->handle();
  // The old indexes go before the copy: the pages they give up (wiped, as every freed
  // page) take the new rows, rather than the file growing by them and their zeros being
  // written as well. The copy reads the old table by row number, without them.
  for (const std::string& index : storedIndexes(session, name)) execSql(db, "DROP INDEX " + quoteIdent(index));
  execSql(db, createTableSql(temporary, plan.target));
  copyRows(session, plan, name, temporary);
  failpoint("rebuild:copied");
  carrySequence(session, plan, name, temporary);
  const std::vector<std::string> triggers = otherTriggers(session, name);
  execSql(db, "DROP TABLE " + quoteIdent(name));
  failpoint("rebuild:dropped");
  execSql(db, "ALTER TABLE " + quoteIdent(temporary) + " RENAME TO " + quoteIdent(name));
  for (const IndexDef& index : plan.target.indexes) execSql(db, createIndexSql(name, index));
  refreshRelationTriggers(session, name);
  for (const std::string& trigger : triggers) execSql(db, trigger);
  failpoint("rebuild:done");
  transaction.commit();
}

}  // namespace vordan::db::detail
