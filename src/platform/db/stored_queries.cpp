/*
 * Keeps stored queries as SQLite views, each paired with a row of the layer's queries metadata
 * table that holds the SELECT text and the column names as given. createQuery, replaceQuery and
 * dropQuery resolve the name without regard to case, then work inside one Transaction through
 * createView and dropView, which change the view and its metadata row together. A replace is a
 * drop of the stored view followed by a create. listQueries reads the views from sqlite_master and
 * prefers the metadata text, falling back to the view's whole statement.
 */
#include <algorithm>

#include "platform/db/errors.h"
#include "platform/db/metadata.h"
#include "platform/db/sql_names.h"
#include "platform/db/statement.h"
#include "platform/db/structure.h"

namespace vordan::db {

namespace {

// Jet's texts end with ';' (and sometimes blanks after it); a view's SELECT must not.
std::string selectText(std::string_view sql) {
  // Trims, then drops one trailing ';' per turn and trims again, so "SELECT 1 ; ; " becomes
  // "SELECT 1 ;" and then "SELECT 1".
  sql = detail::trimmed(sql);
  while (!sql.empty() && sql.back() == ';') sql = detail::trimmed(sql.substr(0, sql.size() - 1));
  return std::string(sql);
}

std::string joined(const std::vector<std::string>& columns) {
  std::string text;
  // Names are joined with '\n' to fit one text field: {"A","B"} gives "A\nB", an empty list gives
  // "".
  for (std::size_t i = 0; i < columns.size(); ++i) text += (i ? "\n" : "") + columns[i];
  return text;
}

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  // An empty text gives no parts, so a query saved with no column names reads back with none
  // rather than with one empty name.
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const auto end = text.find('\n', start);
    // On the last part end is npos, and substr with that count takes the rest of the text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

void createView(const detail::SessionPtr& session, const QueryDef& query) {
  std::string sql = "CREATE VIEW " + detail::quoteIdent(query.name);
  // Without given names the view takes the SELECT's own column names.
  if (!query.columns.empty()) {
    sql += " (";
    for (std::size_t i = 0; i < query.columns.size(); ++i)
      sql += (i ? ", " : "") + detail::quoteIdent(query.columns[i]);
    sql += ")";
  }
  // The metadata row below stores the same trimmed text the view was made with.
  detail::execSql(session->handle(), sql + " AS " + selectText(query.sql));
  // Made sure of before the INSERT, which needs the queries table.
  detail::ensureMetadata(*session);
  Statement(session, "INSERT OR REPLACE INTO " + detail::quoteIdent(detail::kQueriesTable) +
                         " (Nome, Testo, Colonne) VALUES (?1, ?2, ?3)")
      .execute({query.name, selectText(query.sql), joined(query.columns)});
}

void dropView(const detail::SessionPtr& session, const std::string& name) {
  detail::execSql(session->handle(), "DROP VIEW " + detail::quoteIdent(name));
  // The row is found by the name as stored, the one requireQuery returned.
  Statement(session, "DELETE FROM " + detail::quoteIdent(detail::kQueriesTable) + " WHERE Nome = ?1")
      .execute({name});
}

std::string requireQuery(Connection& connection, std::string_view name) {
  // Gives the view's name as stored, found without regard to case; ItemNotFound when no view has
  // it.
  const auto stored = detail::storedName(connection.session(), "view", name);
  if (!stored) throw makeError(errors::ItemNotFound, std::string(name));
  return *stored;
}

}  // namespace

void createQuery(Connection& connection, const QueryDef& query) {
  const auto& session = connection.session();
  if (query.name.empty()) throw makeError(errors::InvalidArgument, {}, "Query senza nome.");
  // A table of that name blocks the query too, since views and tables share one namespace in
  // SQLite.
  if (detail::storedName(session, "view", query.name) || detail::storedName(session, "table", query.name))
    throw makeError(errors::ObjectExists, query.name);
  // View and metadata row commit together or not at all.
  Transaction transaction(connection);
  createView(session, query);
  transaction.commit();
}

void replaceQuery(Connection& connection, const QueryDef& query) {
  const auto& session = connection.session();
  const std::string stored = requireQuery(connection, query.name);
  Transaction transaction(connection);
  // Needed before dropView, whose DELETE reads the metadata table, which a database with views
  // made elsewhere may lack.
  detail::ensureMetadata(*session);
  dropView(session, stored);
  // The new view takes query.name as given, so a replace can change the case of the name.
  createView(session, query);
  transaction.commit();
}

void dropQuery(Connection& connection, std::string_view name) {
  const auto& session = connection.session();
  const std::string stored = requireQuery(connection, name);
  Transaction transaction(connection);
  detail::ensureMetadata(*session);
  dropView(session, stored);
  transaction.commit();
}

std::vector<QueryDef> listQueries(Connection& connection) {
  const auto& session = connection.session();
  std::vector<QueryDef> queries;
  // The texts as given come from the metadata table; a database without it lists its
  // views with their whole statements.
  const std::string texts = detail::storedName(session, "table", detail::kQueriesTable)
                                ? "SELECT Nome, Testo, Colonne FROM " + detail::quoteIdent(detail::kQueriesTable)
                                : std::string("SELECT NULL AS Nome, NULL AS Testo, NULL AS Colonne");
  // The LEFT JOIN keeps views without a metadata row; names match without regard to case and the
  // list is ordered the same way.
  Statement list(session, "SELECT v.name, q.Testo, q.Colonne, v.sql FROM sqlite_master v LEFT JOIN (" +
                              texts + ") q ON q.Nome = v.name COLLATE NOCASE WHERE v.type = 'view'"
                              " ORDER BY v.name COLLATE NOCASE");
  while (list.step()) {
    QueryDef query;
    query.name = list.column(0).asString();
    const Variant text = list.column(1);
    // Testo is Null for a view without a row, which sends it to the other branch.
    if (text.isString()) {
      query.sql = text.asString();
      query.columns = split(list.column(2).asString());
    } else {
      query.sql = list.column(3).asString();  // a view made elsewhere: its whole statement
    }
    queries.push_back(std::move(query));
  }
  return queries;
}

bool queryExists(Connection& connection, std::string_view name) {
  return detail::storedName(connection.session(), "view", name).has_value();
}

}  // namespace vordan::db
