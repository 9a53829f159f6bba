/*
 * Edits follow one path: addNew, edit or setField set the mode and fill pending (one optional per
 * field, unset meaning untouched), then saveIfEditing writes it through a RowWriter made on first
 * need and copies the stored row back into the snapshot.
 */
#include "platform/db/errors.h"
#include "platform/db/recordset_impl.h"

namespace vordan::db {

// ---- Impl: writing ------------------------------------------------------------------

detail::RowWriter& Recordset::Impl::requireWriter() {
  // Without a base table no writer can be made, so every write path refuses here with
  // NotUpdatable.
  if (!writer) {
    if (baseTable.empty())
      throw makeError(errors::NotUpdatable, {}, "I campi vengono da più tabelle o da espressioni.");
    writer = std::make_unique<detail::RowWriter>(session, baseTable, fields);
  }
  return *writer;
}

void Recordset::Impl::saveIfEditing() {
  if (mode == EditMode::Adding) insertPending();
  else if (mode == EditMode::Editing) updatePending();
}

void Recordset::Impl::insertPending() {
  detail::RowWriter& w = requireWriter();
  const std::int64_t rowid = w.insert(pending);
  rows.beginRow();
  w.readBack(rowid, rows);
  order.push_back(rows.commitNew());
  // The added row goes to the end of order and becomes current.
  pos = size() - 1;
  currentDeleted = false;
  mode = EditMode::None;
  pending.clear();
}

void Recordset::Impl::updatePending() {
  const RowId row = current();
  bool changed = false;
  // With no field assigned, nothing is written and the edit simply ends.
  for (std::size_t i = 0; i < pending.size(); ++i) changed = changed || pending[i].has_value();
  if (changed) {
    detail::RowWriter& w = requireWriter();
    Transaction transaction(session);
    // If locate or update throws, mode stays Editing and pending is kept, and the snapshot still
    // holds the old row.
    const std::int64_t rowid = w.locate(rows, row);
    w.update(rowid, pending);
    rows.beginRow();
    w.readBack(rowid, rows);
    transaction.commit();
    rows.commitReplace(row);
  }
  mode = EditMode::None;
  pending.clear();
}

void Recordset::Impl::deleteRow() {
  const RowId row = current();
  detail::RowWriter& w = requireWriter();
  Transaction transaction(session);
  w.remove(w.locate(rows, row));
  transaction.commit();
  rows.markDeleted(row);
  // Only order loses the row while the store marks it, so the other rows keep their bookmarks.
  order.erase(order.begin() + pos);
  currentDeleted = true;  // pos now holds the row that followed
}

// ---- Recordset: editing -------------------------------------------------------------

void Recordset::setField(std::string_view name, const Variant& value) {
  setField(impl().fields.indexOf(name), value);
}

void Recordset::setField(int index, const Variant& value) {
  Impl& s = impl();
  if (index < 0 || index >= s.fields.size()) throw makeError(errors::ItemNotFound, std::to_string(index));
  // edit() asks for the current row first, so assigning without one throws 3021.
  if (s.mode == EditMode::None) edit();  // assigning a field starts an edit
  if (!s.requireWriter().writes(index))
    throw makeError(errors::NotUpdatable, {}, "Campo '" + s.fields[index].name + "'.");
  s.pending[static_cast<std::size_t>(index)] = value.isEmpty() ? Variant(Null{}) : value;
}

void Recordset::addNew() {
  Impl& s = impl();
  s.saveIfEditing();
  // Checked before the mode changes, so a recordset that cannot be written never enters Adding.
  s.requireWriter();
  s.mode = EditMode::Adding;
  s.pending.assign(static_cast<std::size_t>(s.fields.size()), std::nullopt);
}

void Recordset::edit() {
  Impl& s = impl();
  // A second edit, or an edit while adding, keeps the values already assigned.
  if (s.mode != EditMode::None) return;
  s.current();
  s.requireWriter();
  s.mode = EditMode::Editing;
  s.pending.assign(static_cast<std::size_t>(s.fields.size()), std::nullopt);
}

void Recordset::update() {
  Impl& s = impl();
  s.saveIfEditing();
}

void Recordset::cancelUpdate() {
  Impl& s = impl();
  s.mode = EditMode::None;
  s.pending.clear();
}

void Recordset::deleteCurrent() {
  Impl& s = impl();
  if (s.mode == EditMode::Adding) {  // the row being added is simply not added
    cancelUpdate();
    return;
  }
  // An Editing row's pending values are dropped and the row is deleted as it is stored.
  s.mode = EditMode::None;
  s.pending.clear();
  s.deleteRow();
}

Recordset::EditMode Recordset::editMode() const { return impl().mode; }

}  // namespace vordan::db
