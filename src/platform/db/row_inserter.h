#pragma once
// Rows added to one table and never read back: a recordset's addition (a field set by name
// without regard to case, an Empty value stored as Null, each value bound as its column's
// type stores it, one prepared INSERT kept per set of fields) without the recordset's copy
// of every row in memory. For loaders that write many rows and look at none of them.
#include <memory>
#include <string>
#include <string_view>

#include "platform/text/variant.h"

namespace vordan::db {

class Connection;

class RowInserter {
 public:
  // Refused (3251 for a stored query) when `table` is not a table of the database.
  RowInserter(Connection& connection, const std::string& table);
  ~RowInserter();
  RowInserter(const RowInserter&) = delete;
  RowInserter& operator=(const RowInserter&) = delete;

  void addNew();                                           // a new row, no field set
  void set(std::string_view field, const Variant& value);  // 3265 for an unknown field
  void insert();                                           // writes the row in hand
  void discard();                                          // drops it unwritten

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vordan::db
