#pragma once
// A prepared statement with bound parameters (Variant values, 1-based like SQLite's ?1),
// made by Connection::prepare. Values read back are typed by their column's declared
// Jet type (value_binding.h): Yes/No as Boolean, dates as Date, and so on.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/definitions.h"
#include "platform/text/variant.h"

struct sqlite3_stmt;

namespace vordan::db {

namespace detail {
struct Session;
}

class Statement {
 public:
  // One statement; trailing text other than blanks is refused (3001).
  Statement(std::shared_ptr<detail::Session> session, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void bind(int index, const Variant& value);
  // The value as `column`'s type stores it (a whole-number text into a Long binds as an
  // integer, a Date into a Double as its serial, ...): see bindForColumn, value_binding.h.
  void bind(int index, const Variant& value, JetType column);
  void bindAll(const std::vector<Variant>& values);  // clears, then binds ?1..?n
  bool step();   // true while a row is ready; false once the statement is done
  void reset();  // ready to run again; bindings are kept
  // Resets, binds `params`, runs to the end; the number of rows changed.
  long long execute(const std::vector<Variant>& params = {});

  int columnCount() const;
  std::string columnName(int index) const;
  Variant column(int index) const;

  sqlite3_stmt* native() const { return stmt_; }  // for the layer's own use

 private:
  void requireOpen() const;

  std::shared_ptr<detail::Session> session_;
  sqlite3_stmt* stmt_ = nullptr;
  // The Jet type each column declares, read once per run: a run may be prepared afresh
  // (after a change of the schema), never within it, and working the type out of its
  // declared text for every value doubled the cost of reading a large result.
  mutable std::vector<std::optional<JetType>> hints_;
  bool running_ = false;  // a row has been stepped to since the run began
};

}  // namespace vordan::db
