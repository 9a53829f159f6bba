/*
 * Reads a table or query into memory and moves through it. open builds an Impl, and load runs the
 * statement once and copies every row. applyFilter fills `order` with the ids of rows that are not
 * deleted and that pass the filter, and `pos` indexes into `order`. Moves, find and filter work
 * only on this copy, while requery reads the data again. currentDeleted marks a deleted current
 * row, with `pos` already on the row after it. Every move first calls saveIfEditing.
 */
#include "platform/db/recordset.h"

#include <algorithm>

#include "platform/db/errors.h"
#include "platform/db/recordset_impl.h"
#include "platform/db/sql_names.h"
#include "platform/db/statement.h"

namespace vordan::db {

namespace {

// A bare table or query name ("Corsi", "[Elenco Giustif]") rather than a statement.
bool isBareName(std::string_view source) {
  // Bracketed only when the sole ']' is the last character: "[Elenco Giustif]" is bare, "[A] +
  // [B]" is a statement.
  if (source.size() >= 2 && source.front() == '[' && source.back() == ']')
    return source.find(']') == source.size() - 1;
  if (source.empty()) return false;
  // Letters, digits, underscore and any byte from 0x80 up (such as UTF-8 accented letters) count;
  // a blank makes it a statement.
  return std::all_of(source.begin(), source.end(), [](char c) {
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           static_cast<unsigned char>(c) >= 0x80;
  });
}

std::string bareName(std::string_view source) {
  // Called only for a bare name, so `source` is not empty; the brackets are stripped.
  if (source.front() == '[') source = source.substr(1, source.size() - 2);
  return std::string(source);
}

}  // namespace

// ---- Impl: reading -------------------------------------------------------------------

void Recordset::Impl::load() {
  // load reads every row now. It clears `writer`, `pending` and `mode`, so an edit under way is
  // dropped rather than saved.
  Statement statement(session, sql);
  statement.bindAll(params);
  fields.readFrom(statement.native());
  rows.clear();
  sqlite3_stmt* native = statement.native();
  while (statement.step()) {
    rows.beginRow();
    for (int i = 0; i < fields.size(); ++i) rows.add(detail::rawColumn(native, i));
    rows.commitNew();
  }
  writer.reset();
  pending.clear();
  mode = EditMode::None;
}

Variant Recordset::Impl::valueOf(RowId row, int field) const {
  return detail::toVariant(rows.value(row, field), fields[field].type);
}

void Recordset::Impl::applyFilter() {
  // `pos` returns to 0, the first visible row, or EOF when nothing passes.
  order.clear();
  for (RowId row = 0; row < rows.size(); ++row) {
    if (rows.isDeleted(row)) continue;
    if (filter.matches([&](int field) { return valueOf(row, field); })) order.push_back(row);
  }
  pos = 0;
  currentDeleted = false;
}

detail::Criteria Recordset::Impl::compile(std::string_view criteria) const {
  // Field names in the criteria are resolved to indices now, against the current fields.
  return detail::Criteria::parse(criteria, [this](std::string_view name) { return fields.indexOf(name); });
}

// An empty `order` is both BOF and EOF; while currentDeleted is set, neither holds.
bool Recordset::Impl::atBof() const { return !currentDeleted && (order.empty() || pos < 0); }
bool Recordset::Impl::atEof() const { return !currentDeleted && (order.empty() || pos >= size()); }

Recordset::Impl::RowId Recordset::Impl::current() const {
  // Fails with NoCurrentRecord after a delete, at BOF or at EOF.
  if (currentDeleted || atBof() || atEof()) throw makeError(errors::NoCurrentRecord);
  return order[static_cast<std::size_t>(pos)];
}

// ---- Recordset: opening and moving ---------------------------------------------------

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

Recordset::Impl& Recordset::impl() const {
  if (!impl_) throw makeError(errors::ObjectClosed);
  return *impl_;
}

void Recordset::open(Connection& connection, std::string_view source,
                     const std::vector<Variant>& params, std::string_view baseTable) {
  // The Impl is built in full before it replaces impl_, so if loading throws, the recordset keeps
  // what it had.
  auto impl = std::make_unique<Impl>();
  impl->session = connection.session();
  source = detail::trimmed(source);
  const bool bare = isBareName(source);
  // "[Elenco Giustif]" becomes SELECT * FROM the quoted name Elenco Giustif.
  impl->sql = bare ? "SELECT * FROM " + detail::quoteIdent(bareName(source)) : std::string(source);
  impl->params = params;
  impl->load();
  // An explicit base table wins. Otherwise fields with no table (expressions) are skipped, and two
  // different tables clear it: SELECT a.x, b.y over a join gives no base table.
  if (!baseTable.empty()) {
    impl->baseTable = baseTable;
  } else {
    // The one table every field that comes from a table comes from.
    for (int i = 0; i < impl->fields.size(); ++i) {
      const std::string& table = impl->fields[i].table;
      if (table.empty()) continue;
      if (impl->baseTable.empty()) {
        impl->baseTable = table;
      } else if (!detail::iequals(impl->baseTable, table)) {
        impl->baseTable.clear();
        break;
      }
    }
  }
  impl->applyFilter();
  impl_ = std::move(impl);
}

void Recordset::close() { impl_.reset(); }

bool Recordset::isOpen() const { return impl_ != nullptr; }

bool Recordset::bof() const { return impl().atBof(); }
bool Recordset::eof() const { return impl().atEof(); }

void Recordset::moveFirst() {
  Impl& s = impl();
  s.saveIfEditing();
  s.currentDeleted = false;
  s.pos = 0;
}

void Recordset::moveLast() {
  Impl& s = impl();
  s.saveIfEditing();
  s.currentDeleted = false;
  // With `order` empty, pos 0 is still EOF.
  s.pos = s.order.empty() ? 0 : s.size() - 1;
}

void Recordset::moveNext() {
  Impl& s = impl();
  s.saveIfEditing();
  // After a delete, `pos` already holds the following row, so moveNext only clears the flag, while
  // movePrevious also steps back.
  if (s.currentDeleted) {
    s.currentDeleted = false;  // the row after the deleted one is already at pos
    return;
  }
  // Moving from BOF (pos -1) reaches the first row; only EOF fails.
  if (s.atEof()) throw makeError(errors::NoCurrentRecord);
  ++s.pos;
}

void Recordset::movePrevious() {
  Impl& s = impl();
  s.saveIfEditing();
  if (s.currentDeleted) {
    s.currentDeleted = false;
    --s.pos;
    return;
  }
  if (s.atBof()) throw makeError(errors::NoCurrentRecord);
  --s.pos;
}

long Recordset::recordCount() const { return impl().size(); }

long Recordset::absolutePosition() const {
  const Impl& s = impl();
  // EOF is tested first, so an empty recordset reports kPositionEof.
  if (s.atEof()) return kPositionEof;
  if (s.atBof()) return kPositionBof;
  return s.pos + 1;
}

void Recordset::setAbsolutePosition(long position) {
  Impl& s = impl();
  // The range is checked before saving, so a bad position leaves the edit pending.
  if (position < 1 || position > s.size())
    throw makeError(errors::InvalidArgument, {}, "Posizione " + std::to_string(position) + " non valida.");
  s.saveIfEditing();
  s.currentDeleted = false;
  s.pos = position - 1;
}

// A bookmark is the row id plus 1, so it stays the same when a filter changes `order`.
long Recordset::bookmark() const { return static_cast<long>(impl().current()) + 1; }

void Recordset::setBookmark(long bookmark) {
  Impl& s = impl();
  // A row that is filtered out or deleted is not in `order`, so its bookmark fails.
  const auto found = bookmark < 1 ? s.order.end()
                                  : std::find(s.order.begin(), s.order.end(),
                                              static_cast<Impl::RowId>(bookmark - 1));
  if (found == s.order.end()) throw makeError(errors::InvalidArgument, {}, "Segnalibro non valido.");
  s.saveIfEditing();
  s.currentDeleted = false;
  s.pos = found - s.order.begin();
}

// ---- fields -------------------------------------------------------------------------

int Recordset::fieldCount() const { return impl().fields.size(); }

std::string Recordset::fieldName(int index) const {
  const Impl& s = impl();
  if (index < 0 || index >= s.fields.size()) throw makeError(errors::ItemNotFound, std::to_string(index));
  return s.fields[index].name;
}

int Recordset::fieldIndex(std::string_view name) const { return impl().fields.indexOf(name); }

Variant Recordset::field(std::string_view name) const { return field(impl().fields.indexOf(name)); }

Variant Recordset::field(int index) const {
  const Impl& s = impl();
  if (index < 0 || index >= s.fields.size()) throw makeError(errors::ItemNotFound, std::to_string(index));
  // While editing, a field already set returns its pending value. An unset field of a new row is
  // Null, and any other field returns the current row's stored value.
  if (s.mode != EditMode::None && s.pending[static_cast<std::size_t>(index)])
    return *s.pending[static_cast<std::size_t>(index)];
  if (s.mode == EditMode::Adding) return Variant(Null{});
  return s.valueOf(s.current(), index);
}

// ---- filter, find, requery ----------------------------------------------------------

void Recordset::setFilter(std::string_view criteria) {
  Impl& s = impl();
  // The criteria are compiled before anything changes, so invalid criteria leave the filter and
  // position as they were.
  detail::Criteria compiled = s.compile(criteria);
  s.saveIfEditing();
  s.filter = std::move(compiled);
  s.filterText = criteria;
  s.applyFilter();
}

const std::string& Recordset::filter() const { return impl().filterText; }

bool Recordset::find(std::string_view criteria) {
  Impl& s = impl();
  const detail::Criteria compiled = s.compile(criteria);
  s.saveIfEditing();
  // The search starts at the current row itself and moves forward. Finding no match leaves the
  // recordset at EOF.
  const long start = s.pos < 0 ? 0 : s.pos;
  s.currentDeleted = false;
  for (long i = start; i < s.size(); ++i) {
    const Impl::RowId row = s.order[static_cast<std::size_t>(i)];
    if (compiled.matches([&](int field) { return s.valueOf(row, field); })) {
      s.pos = i;
      return true;
    }
  }
  s.pos = s.size();
  return false;
}

void Recordset::requery() {
  Impl& s = impl();
  s.saveIfEditing();
  s.load();
  // The filter text is compiled again because the reloaded fields may have other indices.
  s.filter = s.compile(s.filterText);
  s.applyFilter();
}

}  // namespace vordan::db
