#pragma once
// The state of a Recordset, shared by its reading (recordset.cpp) and writing
// (recordset_edit.cpp) halves.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/criteria.h"
#include "platform/db/field_set.h"
#include "platform/db/recordset.h"
#include "platform/db/row_store.h"
#include "platform/db/row_writer.h"
#include "platform/db/session.h"

namespace vordan::db {

struct Recordset::Impl {
  using RowId = detail::RowStore::RowId;

  detail::SessionPtr session;
  std::string sql;
  std::vector<Variant> params;
  std::string baseTable;  // given, or the one table the fields come from; "" when none

  detail::FieldSet fields;
  detail::RowStore rows;
  std::vector<RowId> order;  // the rows that pass the filter, in snapshot order
  long pos = 0;              // index into order: -1 BOF, order.size() EOF
  bool currentDeleted = false;
  std::string filterText;
  detail::Criteria filter;

  EditMode mode = EditMode::None;
  detail::RowWriter::Pending pending;
  std::unique_ptr<detail::RowWriter> writer;

  // Reading
  void load();
  void applyFilter();
  Variant valueOf(RowId row, int field) const;
  RowId current() const;  // 3021 without one
  bool atBof() const;
  bool atEof() const;
  long size() const { return static_cast<long>(order.size()); }
  detail::Criteria compile(std::string_view criteria) const;

  // Writing
  detail::RowWriter& requireWriter();
  void saveIfEditing();
  void insertPending();
  void updatePending();
  void deleteRow();
};

}  // namespace vordan::db
