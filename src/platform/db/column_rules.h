#pragma once
// Whether a value would pass a table column's own rules (type, range, size, required)
// before anything is written, judged by the very conditions the column's constraints
// hold and with the value bound as a write binds it. A loader that fills a row field by
// field can so refuse a value that does not fit, naming the field, instead of meeting
// the constraint's error when the row is saved.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/db/definitions.h"
#include "platform/db/sql_names.h"
#include "platform/db/statement.h"
#include "platform/text/variant.h"

namespace vordan::db {

class Connection;

class ColumnRules {
 public:
  ColumnRules(Connection& connection, std::string_view table);  // 3078 for no such table
  ~ColumnRules();
  ColumnRules(const ColumnRules&) = delete;
  ColumnRules& operator=(const ColumnRules&) = delete;

  // 3265 for a column the table lacks.
  bool accepts(std::string_view column, const Variant& value);

 private:
  struct Rule {
    ColumnDef definition;
    std::unique_ptr<Statement> check;  // none when the column has no condition
  };
  Rule& ruleOf(std::string_view column);

  Connection& connection_;
  std::string table_;
  // By column name; looked up as the caller spells it, without a copy.
  std::unordered_map<std::string, Rule, detail::NoCaseHash, detail::NoCaseEqual> rules_;
};

}  // namespace vordan::db
