#pragma once
// How a recordset writes its changes into its base table: an INSERT of the fields that
// were set (its prepared statement kept per set of fields, so adding many rows reuses
// one; each value bound as its column's type stores it), an UPDATE or DELETE of the row found by the values it had when it was read
// (every column of the base table that the recordset shows must still hold its original
// value, compared exactly; otherwise another user changed or deleted the row:
// -2147217864), and the stored row read back (the counter, defaults, stored types).
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/field_set.h"
#include "platform/db/row_store.h"
#include "platform/db/session.h"
#include "platform/db/statement.h"
#include "platform/text/variant.h"

namespace vordan::db::detail {

class RowWriter {
 public:
  using Pending = std::vector<std::optional<Variant>>;  // per field; set = written

  // 3251 when `table` is not a table of the database.
  RowWriter(SessionPtr session, const std::string& table, const FieldSet& fields);

  const std::string& table() const { return table_; }
  bool writes(int field) const { return columnOfField_[static_cast<std::size_t>(field)] >= 0; }

  std::int64_t insert(const Pending& pending);
  std::int64_t locate(const RowStore& store, RowStore::RowId row);
  void update(std::int64_t rowid, const Pending& pending);
  void remove(std::int64_t rowid);
  // Adds the stored row's values, field by field, to the row being built in `store`
  // (fields that do not come from the base table get Null).
  void readBack(std::int64_t rowid, RowStore& store);

 private:
  // The base columns that `pending` sets, each once (the last field wins).
  std::vector<std::pair<int, const Variant*>> changes(const Pending& pending) const;
  // Binds ?1..?n to the changed values, each as its column's type stores it.
  void bindChanges(Statement& statement, const std::vector<std::pair<int, const Variant*>>& changes) const;
  static std::string keyOf(const std::vector<std::pair<int, const Variant*>>& changes);

  SessionPtr session_;
  std::string table_;
  std::vector<std::string> columns_;     // the base columns the recordset shows
  std::vector<int> columnOfField_;       // index into columns_, -1 when not written
  std::vector<int> fieldOfColumn_;       // the first field showing each column
  std::vector<bool> inPrimaryKey_;       // per column
  std::vector<std::optional<JetType>> columnType_;  // per column, from its declared type
  std::unordered_map<std::string, Statement> inserts_, updates_;  // nodes: pointers stay valid
  Statement* lastInsert_ = nullptr;        // the INSERT of the last set of columns added
  std::vector<int> lastInsertColumns_;     // that set
  mutable std::vector<const Variant*> byColumn_;  // changes(): scratch, one slot per column
  std::optional<Statement> locate_, readBack_, delete_;
};

}  // namespace vordan::db::detail
