/*
 * Appends rows to one table through a RowWriter built from the table's field set; addNew opens an
 * all-unset row, set fills fields, and insert writes it and empties the row in hand, so each row
 * needs its own addNew.
 */
#include "platform/db/row_inserter.h"

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/field_set.h"
#include "platform/db/row_writer.h"
#include "platform/db/sql_names.h"
#include "platform/db/statement.h"

namespace vordan::db {

namespace {

// The table's fields, as a recordset over the whole table names them.
detail::FieldSet fieldsOf(const detail::SessionPtr& session, const std::string& table) {
  // Prepared only to learn the columns; it is never stepped here.
  Statement all(session, "SELECT * FROM " + detail::quoteIdent(table));
  detail::FieldSet fields;
  fields.readFrom(all.native());
  return fields;
}

}  // namespace

struct RowInserter::Impl {
  Impl(const detail::SessionPtr& session, const std::string& table)
      : fields(fieldsOf(session, table)), writer(session, table, fields) {}
  detail::FieldSet fields;
  detail::RowWriter writer;
  detail::RowWriter::Pending pending;  // empty: no row in hand
};

RowInserter::RowInserter(Connection& connection, const std::string& table)
    : impl_(std::make_unique<Impl>(connection.session(), table)) {}

RowInserter::~RowInserter() = default;

void RowInserter::addNew() {
  // Any row in hand but not inserted is dropped.
  impl_->pending.assign(static_cast<std::size_t>(impl_->fields.size()), std::nullopt);
}

void RowInserter::set(std::string_view field, const Variant& value) {
  const int index = impl_->fields.indexOf(field);
  if (impl_->pending.empty()) throw makeError(errors::IllegalOperation, std::string(field));
  impl_->pending[static_cast<std::size_t>(index)] = value.isEmpty() ? Variant(Null{}) : value;
}

void RowInserter::insert() {
  if (impl_->pending.empty()) throw makeError(errors::IllegalOperation);
  // The new rowid is not read back, unlike a recordset's addition.
  impl_->writer.insert(impl_->pending);
  impl_->pending.clear();
}

void RowInserter::discard() { impl_->pending.clear(); }

}  // namespace vordan::db
