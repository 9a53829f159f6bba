#pragma once
// The fields of a recordset and how a name finds one. A name matches a field's own name
// without regard to case; "Table.Col" also matches the column Col that comes from Table
// (joins name both sides' columns alike), and a plain "Col" matches a field named
// "Table.Col" (a view's explicit name) when only one does. An ambiguous or unknown name
// raises 3265.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/definitions.h"
#include "platform/db/sql_names.h"
#include "platform/db/sqlite.h"

namespace vordan::db::detail {

struct FieldInfo {
  std::string name;                // as the statement names it
  std::string table;               // the base table it comes from ("" for expressions)
  std::string column;              // its column there
  std::optional<JetType> type;     // from the declared type
};

class FieldSet {
 public:
  void readFrom(sqlite3_stmt* stmt);
  void clear();

  int size() const { return static_cast<int>(fields_.size()); }
  const FieldInfo& operator[](int index) const { return fields_[static_cast<std::size_t>(index)]; }
  int indexOf(std::string_view name) const;  // throws 3265

 private:
  std::optional<int> resolve(std::string_view name) const;

  std::vector<FieldInfo> fields_;
  mutable std::unordered_map<std::string, int, NoCaseHash, NoCaseEqual> cache_;  // name -> index
};

}  // namespace vordan::db::detail
