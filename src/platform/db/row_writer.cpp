/*
 * Writes a recordset's edits into one base table. The constructor maps fields to distinct columns
 * of that table. insert and update build their SQL from the set of columns a pending row changes,
 * and keep one prepared statement per set. locate turns a stored row into its rowid by matching
 * every shown column against its original value, and update, remove and readBack work on that
 * rowid. readBack only adds values, so the caller begins the store's row before it and commits it
 * after.
 */
#include "platform/db/row_writer.h"

#include <algorithm>

#include "platform/db/errors.h"
#include "platform/db/metadata.h"
#include "platform/db/schema_reader.h"
#include "platform/db/sql_names.h"
#include "platform/db/value_binding.h"

namespace vordan::db::detail {

namespace {

// Columns of the first index marked primary, in key order; empty when the table has none.
std::vector<std::string> primaryColumns(const SessionPtr& session, const std::string& table) {
  for (const IndexDef& index : readIndexes(session, table))
    if (index.primary) return index.columns;
  return {};
}

}  // namespace

RowWriter::RowWriter(SessionPtr session, const std::string& table, const FieldSet& fields)
    : session_(std::move(session)) {
  // The stored spelling replaces the one given, both for the SQL below and for matching each
  // field's table.
  const auto stored = storedName(session_, "table", table);
  if (!stored || isInternalTable(*stored))
    throw makeError(errors::NotUpdatable, {}, "'" + table + "' non è una tabella.");
  table_ = *stored;
  const std::vector<std::string> key = primaryColumns(session_, table_);
  columnOfField_.assign(static_cast<std::size_t>(fields.size()), -1);
  for (int i = 0; i < fields.size(); ++i) {
    const FieldInfo& field = fields[i];
    // Fields of another table, or with no base column, stay -1 and are never written.
    if (field.column.empty() || !iequals(field.table, table_)) continue;
    const auto known = std::find_if(columns_.begin(), columns_.end(),
                                    [&](const std::string& c) { return iequals(c, field.column); });
    // A second field on the same column shares its index: fields ID, Name, Name give columns_ ID,
    // Name, columnOfField_ 0, 1, 1 and fieldOfColumn_ 0, 1.
    if (known != columns_.end()) {
      columnOfField_[static_cast<std::size_t>(i)] = static_cast<int>(known - columns_.begin());
      continue;
    }
    columnOfField_[static_cast<std::size_t>(i)] = static_cast<int>(columns_.size());
    columns_.push_back(field.column);
    fieldOfColumn_.push_back(i);
    columnType_.push_back(field.type);
    // A row id the recordset shows ("SELECT rowid, * ...") finds the row as a key does: a
    // table without a primary key is then not scanned for every row written.
    inPrimaryKey_.push_back(iequals(field.column, "rowid") ||
                            std::any_of(key.begin(), key.end(),
                                        [&](const std::string& k) { return iequals(k, field.column); }));
  }
  if (columns_.empty())
    throw makeError(errors::NotUpdatable, {}, "Nessun campo della tabella '" + table_ + "'.");
}

std::vector<std::pair<int, const Variant*>> RowWriter::changes(const Pending& pending) const {
  // One slot per column, the last field showing it winning; read out in column order.
  byColumn_.assign(columns_.size(), nullptr);
  for (std::size_t i = 0; i < pending.size(); ++i) {
    // pending is indexed by field; a set field that is not written (-1) is skipped.
    const int column = columnOfField_[i];
    if (pending[i] && column >= 0) byColumn_[static_cast<std::size_t>(column)] = &*pending[i];
  }
  std::vector<std::pair<int, const Variant*>> out;
  for (std::size_t c = 0; c < byColumn_.size(); ++c)
    if (byColumn_[c]) out.emplace_back(static_cast<int>(c), byColumn_[c]);
  return out;
}

// Columns 1 and 3 give "1,3,".
std::string RowWriter::keyOf(const std::vector<std::pair<int, const Variant*>>& changes) {
  std::string key;
  for (const auto& change : changes) key += std::to_string(change.first) + ",";
  return key;
}

void RowWriter::bindChanges(Statement& statement, const std::vector<std::pair<int, const Variant*>>& changes) const {
  // Parameter i+1 takes the i-th change, the same numbering the INSERT and UPDATE text gives its
  // columns.
  for (std::size_t i = 0; i < changes.size(); ++i)
    bindForColumn(statement.native(), static_cast<int>(i + 1), *changes[i].second,
                  columnType_[static_cast<std::size_t>(changes[i].first)]);
}

std::int64_t RowWriter::insert(const Pending& pending) {
  const auto set = changes(pending);
  // Rows added one after the other mostly set the same fields: the statement of the last
  // set is found again without composing its key.
  const bool sameAsLast = lastInsert_ && set.size() == lastInsertColumns_.size() &&
                          std::equal(set.begin(), set.end(), lastInsertColumns_.begin(),
                                     [](const auto& change, int column) { return change.first == column; });
  // Otherwise the statement is found, or prepared, by the set's key; lastInsert_ stays valid
  // because the map's nodes do not move.
  if (!sameAsLast) {
    const std::string key = keyOf(set);
    auto cached = inserts_.find(key);
    if (cached == inserts_.end()) {
      std::string sql = "INSERT INTO " + quoteIdent(table_);
      if (set.empty()) {
        // A pending row with no field set still adds a row, with every column taking its default.
        sql += " DEFAULT VALUES";
      } else {
        std::string names, values;
        for (std::size_t i = 0; i < set.size(); ++i) {
          names += (i ? ", " : "") + quoteIdent(columns_[static_cast<std::size_t>(set[i].first)]);
          // Parameters are numbered by position in the set, not by column index: columns 0 and 2
          // give VALUES (?1, ?2).
          values += (i ? ", ?" : "?") + std::to_string(i + 1);
        }
        sql += " (" + names + ") VALUES (" + values + ")";
      }
      cached = inserts_.emplace(key, Statement(session_, sql)).first;
    }
    lastInsert_ = &cached->second;
    lastInsertColumns_.clear();
    for (const auto& change : set) lastInsertColumns_.push_back(change.first);
  }
  Statement& statement = *lastInsert_;
  // The reset before binding ends any earlier run; the reset after ends this run before the new
  // rowid is read from the handle.
  statement.reset();
  bindChanges(statement, set);
  while (statement.step()) {
  }
  statement.reset();
  return sqlite3_last_insert_rowid(session_->handle());
}

std::int64_t RowWriter::locate(const RowStore& store, RowStore::RowId row) {
  if (!locate_) {
    // Every shown column must still hold its original value, compared byte for byte
    // (BINARY: a change of letter case is a change). Key columns are also compared
    // plainly so that the primary index finds the row.
    std::string where;
    // For ID (key) and Name the text is "ID" = ?1 AND "ID" IS ?1 COLLATE BINARY AND "Name" IS ?2
    // COLLATE BINARY; IS also matches Null to Null, which = does not.
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      const std::string name = quoteIdent(columns_[c]);
      const std::string param = "?" + std::to_string(c + 1);
      if (!where.empty()) where += " AND ";
      if (inPrimaryKey_[c]) where += name + " = " + param + " AND ";
      where += name + " IS " + param + " COLLATE BINARY";
    }
    // Two rows are enough to tell one match from several.
    locate_.emplace(session_, "SELECT rowid FROM " + quoteIdent(table_) + " WHERE " + where + " LIMIT 2");
  }
  locate_->reset();
  for (std::size_t c = 0; c < columns_.size(); ++c)
    bindRaw(locate_->native(), static_cast<int>(c + 1), store.value(row, fieldOfColumn_[c]));
  std::vector<std::int64_t> found;
  while (locate_->step()) found.push_back(sqlite3_column_int64(locate_->native(), 0));
  locate_->reset();
  // No match means the row was changed or deleted since it was read. Several matches mean the
  // shown columns do not single it out, and none of them is written.
  if (found.empty()) throw makeError(errors::RowChanged);
  if (found.size() > 1)
    throw DbError(errors::ProviderError,
                  "Informazioni di chiave insufficienti: la riga non si distingue da un'altra "
                  "della tabella '" + table_ + "'.");
  return found.front();
}

void RowWriter::update(std::int64_t rowid, const Pending& pending) {
  const auto set = changes(pending);
  // An edit that sets no written field touches nothing and prepares nothing.
  if (set.empty()) return;
  const std::string key = keyOf(set);
  auto cached = updates_.find(key);
  if (cached == updates_.end()) {
    std::string assignments;
    for (std::size_t i = 0; i < set.size(); ++i)
      assignments += (i ? ", " : "") + quoteIdent(columns_[static_cast<std::size_t>(set[i].first)]) +
                     " = ?" + std::to_string(i + 1);
    const std::string sql = "UPDATE " + quoteIdent(table_) + " SET " + assignments +
                            " WHERE rowid = ?" + std::to_string(set.size() + 1);
    cached = updates_.emplace(key, Statement(session_, sql)).first;
  }
  Statement& statement = cached->second;
  statement.reset();
  bindChanges(statement, set);
  statement.bind(static_cast<int>(set.size() + 1), Variant(static_cast<long long>(rowid)));
  while (statement.step()) {
  }
  statement.reset();
}

void RowWriter::remove(std::int64_t rowid) {
  if (!delete_) delete_.emplace(session_, "DELETE FROM " + quoteIdent(table_) + " WHERE rowid = ?1");
  delete_->execute({Variant(static_cast<long long>(rowid))});
}

void RowWriter::readBack(std::int64_t rowid, RowStore& store) {
  if (!readBack_) {
    std::string names;
    for (std::size_t c = 0; c < columns_.size(); ++c) names += (c ? ", " : "") + quoteIdent(columns_[c]);
    // Columns are selected in columns_ order, so a value of columnOfField_ is also its result
    // column.
    readBack_.emplace(session_, "SELECT " + names + " FROM " + quoteIdent(table_) + " WHERE rowid = ?1");
  }
  readBack_->reset();
  readBack_->bind(1, Variant(static_cast<long long>(rowid)));
  // No row has that rowid, and nothing is added to the store.
  if (!readBack_->step()) {
    readBack_->reset();
    throw makeError(errors::RowChanged);
  }
  // One value goes in per field, in field order, matching the recordset's layout; fields without a
  // column add Null to keep the positions.
  for (const int column : columnOfField_)
    store.add(column < 0 ? RawValue{} : rawColumn(readBack_->native(), column));
  readBack_->reset();
}

}  // namespace vordan::db::detail
