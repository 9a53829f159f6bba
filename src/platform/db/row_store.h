#pragma once
// The rows of a recordset's snapshot, packed: each row is a run of tagged values (small
// whole numbers in one or two bytes, whole reals likewise, text as its bytes) inside large blocks, so a
// snapshot of a hundred thousand rows costs little more than its data. A row starts
// with the table of its values' offsets, each in as few bytes as the row's length
// needs (one for most rows), so reading a field goes straight to it. Values are kept
// exactly as the engine gave them, which is what an edit compares against.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value_binding.h"

namespace vordan::db::detail {

class RowStore {
 public:
  using RowId = std::uint32_t;

  void clear();

  // Building a row: beginRow, one add per column, then commit it as a new row or as the
  // new content of an existing one (an edited row).
  void beginRow();
  void add(const RawValue& value);
  RowId commitNew();
  void commitReplace(RowId row);

  // Null for a column the row does not have. Views stay valid until clear().
  RawValue value(RowId row, int column) const;
  std::size_t size() const { return rows_.size(); }
  bool isDeleted(RowId row) const { return deleted_[row]; }
  void markDeleted(RowId row) { deleted_[row] = true; }

 private:
  struct Ref {
    std::uint32_t block;
    std::uint32_t offset;
  };
  Ref store(std::string_view header, std::string_view body);
  Ref storeRow();  // the row being built: its offset table, then its values

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t current_ = 0;  // the block being filled
  bool hasCurrent_ = false;
  std::size_t capacity_ = 0;  // its size
  std::size_t used_ = 0;      // bytes used in it
  std::vector<Ref> rows_;
  std::vector<bool> deleted_;
  std::string scratch_;                // the values of the row being built
  std::vector<std::size_t> offsets_;   // where each of them starts in scratch_
  std::string header_;
};

}  // namespace vordan::db::detail
