/*
 * Records the name, source table, source column and type hint of each result column of a
 * statement, and resolves a name to a field's position. indexOf checks a case-insensitive cache
 * first and then calls resolve. resolve accepts a match only when exactly one field fits. A hit is
 * cached and a miss throws 3265. readFrom clears the cache as well, so stale positions never
 * outlive the columns they belong to.
 */
#include "platform/db/field_set.h"

#include "platform/db/errors.h"
#include "platform/db/sql_names.h"
#include "platform/db/value_binding.h"

namespace vordan::db::detail {

namespace {

// The column metadata calls return null for expressions; this turns null into "".
std::string text(const char* s) { return s ? s : ""; }

}  // namespace

void FieldSet::readFrom(sqlite3_stmt* stmt) {
  clear();
  const int count = sqlite3_column_count(stmt);
  for (int i = 0; i < count; ++i) {
    fields_.push_back({text(sqlite3_column_name(stmt, i)), text(sqlite3_column_table_name(stmt, i)),
                       text(sqlite3_column_origin_name(stmt, i)),
                       hintOfDeclared(sqlite3_column_decltype(stmt, i))});
  }
}

void FieldSet::clear() {
  fields_.clear();
  cache_.clear();
}

int FieldSet::indexOf(std::string_view name) const {
  if (const auto hit = cache_.find(name); hit != cache_.end()) return hit->second;
  const auto found = resolve(name);
  if (!found) throw makeError(errors::ItemNotFound, std::string(name));
  cache_.emplace(std::string(name), *found);
  return *found;
}

std::optional<int> FieldSet::resolve(std::string_view name) const {
  // Collects the fields that satisfy `test`; the answer when exactly one does.
  const auto unique = [this](auto test) -> std::optional<int> {
    std::optional<int> found;
    for (int i = 0; i < size(); ++i) {
      if (!test(fields_[static_cast<std::size_t>(i)])) continue;
      if (found) return std::nullopt;
      found = i;
    }
    return found;
  };
  const auto exactCount = [&] {
    int n = 0;
    for (const auto& f : fields_) n += iequals(f.name, name) ? 1 : 0;
    return n;
  }();
  if (exactCount == 1) return unique([&](const FieldInfo& f) { return iequals(f.name, name); });
  // Two fields with the very same name are ambiguous, and the qualified tests are not tried.
  if (exactCount > 1) return std::nullopt;

  const auto dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string_view table = name.substr(0, dot), column = name.substr(dot + 1);
    if (auto hit = unique([&](const FieldInfo& f) {
          return iequals(f.table, table) && (iequals(f.column, column) || iequals(f.name, column));
        }))
      return hit;
    return unique([&](const FieldInfo& f) { return iequals(f.name, column); });
  }
  // A plain name against the qualified names a view gives its columns.
  return unique([&](const FieldInfo& f) {
    // For "Col", the field "T.Col" matches because it is longer by more than one, has a dot just
    // before its last three characters, and those characters equal Col ignoring case.
    return f.name.size() > name.size() + 1 && f.name[f.name.size() - name.size() - 1] == '.' &&
           iequals(std::string_view(f.name).substr(f.name.size() - name.size()), name);
  });
}

}  // namespace vordan::db::detail
