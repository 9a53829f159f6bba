#pragma once
// The recordset (a client-side cursor). Opening reads every row into memory: a
// walk sees the rows as they were then, while each change made through the recordset
// is written to the database at once (later queries see it) and into the snapshot.
//
// Fields are found by name (field_set.h: without regard to case, also "Table.Col") or by
// 0-based index; a Null field is Null, never "". Filter and Find take the criteria of
// criteria.h. Moving off a row that is being added or edited saves it first; close()
// discards it.
//
// Writing goes to the base table: the one table the fields come from, or the table
// given at opening (a join shows fields of several tables). addNew / setField / update
// inserts and reads the stored row back (the counter, defaults); edit (or a setField on
// the current row) / update changes the row found by its original values and raises
// -2147217864 when another user changed or deleted it meanwhile; deleteCurrent removes
// it the same way.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/text/variant.h"

namespace vordan::db {

class Recordset {
 public:
  enum class EditMode { None, Editing, Adding };
  // The absolute position when there is no current row.
  static constexpr long kPositionBof = -2;
  static constexpr long kPositionEof = -3;

  Recordset();
  ~Recordset();
  Recordset(Recordset&&) noexcept;
  Recordset& operator=(Recordset&&) noexcept;

  // `source`: a SELECT, or the bare name of a table or stored query. `baseTable` names
  // the table that addNew and update write when the SELECT joins several.
  void open(Connection& connection, std::string_view source,
            const std::vector<Variant>& params = {}, std::string_view baseTable = {});
  void close();
  bool isOpen() const;

  bool bof() const;
  bool eof() const;
  void moveFirst();
  void moveLast();
  void moveNext();      // 3021 at EOF
  void movePrevious();  // 3021 at BOF
  long recordCount() const;       // rows that pass the filter
  long absolutePosition() const;  // 1-based among them; kPositionBof / kPositionEof
  void setAbsolutePosition(long position);
  // The current row's number in the snapshot, 1-based; a row keeps it under any filter.
  long bookmark() const;
  void setBookmark(long bookmark);  // 3001 for a row deleted or filtered out

  int fieldCount() const;
  std::string fieldName(int index) const;
  int fieldIndex(std::string_view name) const;  // 3265 when unknown or ambiguous
  Variant field(std::string_view name) const;   // 3021 without a current row
  Variant field(int index) const;
  void setField(std::string_view name, const Variant& value);
  void setField(int index, const Variant& value);

  void setFilter(std::string_view criteria);  // "" shows every row again
  const std::string& filter() const;
  // Searches forward from the current row (included); on no match the recordset is at
  // EOF and the result is false.
  bool find(std::string_view criteria);
  void requery();  // reads the rows again; the filter stays

  void addNew();
  void edit();
  void update();
  void cancelUpdate();
  void deleteCurrent();  // the deleted row stays current until the next move
  EditMode editMode() const;

 private:
  struct Impl;
  Impl& impl() const;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vordan::db
