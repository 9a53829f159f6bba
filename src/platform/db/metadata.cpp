/*
 * Creates, recognises and looks up the layer's internal tables and stored schema names.
 * ensureMetadata uses IF NOT EXISTS, so it can run on every opening. isInternalTable also hides
 * SQLite's own sqlite_ tables.
 */
#include "platform/db/metadata.h"

#include "platform/db/sql_names.h"
#include "platform/db/statement.h"

namespace vordan::db::detail {

// substr(0, 7) of a shorter name is the whole name, so "sqlite" alone is not internal.
bool isInternalTable(std::string_view name) {
  return iequals(name, kRelationsTable) || iequals(name, kQueriesTable) ||
         iequals(name, kStartupChecksTable) ||
         iequals(name.substr(0, 7), "sqlite_");
}

void ensureMetadata(Session& session) {
  // Both tables are created in one call. Relations are keyed by name and position, one row per
  // pair of fields.
  execSql(session.handle(),
          "CREATE TABLE IF NOT EXISTS " + quoteIdent(kRelationsTable) +
              " (Nome TEXT NOT NULL COLLATE NOCASE, Posizione INTEGER NOT NULL,"
              " Tabella TEXT NOT NULL COLLATE NOCASE, TabellaEsterna TEXT NOT NULL COLLATE NOCASE,"
              " Campo TEXT NOT NULL COLLATE NOCASE, CampoEsterno TEXT NOT NULL COLLATE NOCASE,"
              " Applicata INTEGER NOT NULL, EliminaACascata INTEGER NOT NULL,"
              " AggiornaACascata INTEGER NOT NULL, PRIMARY KEY (Nome, Posizione));"
              "CREATE TABLE IF NOT EXISTS " + quoteIdent(kQueriesTable) +
              " (Nome TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Testo TEXT NOT NULL,"
              " Colonne TEXT NOT NULL);");
}

std::optional<std::string> storedName(const SessionPtr& session, std::string_view type,
                                      std::string_view name) {
  // The type must match exactly, while the name matches under NOCASE: "corsi" returns the stored
  // spelling "Corsi".
  Statement statement(session,
                      "SELECT name FROM sqlite_master WHERE type = ?1 AND name = ?2 COLLATE NOCASE");
  statement.bindAll({std::string(type), std::string(name)});
  // No object of that type and name gives nullopt.
  if (!statement.step()) return std::nullopt;
  return statement.column(0).asString();
}

}  // namespace vordan::db::detail
