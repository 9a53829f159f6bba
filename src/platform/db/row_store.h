#pragma once
// The rows of a recordset's snapshot, packed: each row is a run of tagged values (small
// whole numbers in one or two bytes, text as its bytes) inside large blocks, so a
// snapshot of a hundred thousand rows costs little more than its data. Values are kept
// exactly as the engine gave them, which is what an edit compares against.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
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

  RawValue value(RowId row, int column) const;  // views stay valid until clear()
  std::size_t size() const { return rows_.size(); }
  bool isDeleted(RowId row) const { return deleted_[row]; }
  void markDeleted(RowId row) { deleted_[row] = true; }

 private:
  struct Ref {
    std::uint32_t block;
    std::uint32_t offset;
  };
  Ref store(const std::string& bytes);

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t current_ = 0;  // the block being filled
  bool hasCurrent_ = false;
  std::size_t capacity_ = 0;  // its size
  std::size_t used_ = 0;      // bytes used in it
  std::vector<Ref> rows_;
  std::vector<bool> deleted_;
  std::string scratch_;
};

}  // namespace vordan::db::detail
