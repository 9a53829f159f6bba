/*
 * Wraps one prepared SQLite statement tied to the shared session. Calls go reset, bind, step until
 * it returns false, then reset. column reads the current row, converting each value with a hint
 * from its column's declared type, built once per run. Every call that touches the engine first
 * checks that the session is still open.
 */
#include "platform/db/statement.h"

#include <utility>

#include "platform/db/engine_error.h"
#include "platform/db/session.h"
#include "platform/db/sql_names.h"
#include "platform/db/value_binding.h"

namespace vordan::db {

Statement::Statement(std::shared_ptr<detail::Session> session, std::string_view sql)
    : session_(std::move(session)) {
  sqlite3* db = session_->handle();
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
  if (rc != SQLITE_OK) detail::throwEngineError(db, rc);
  // This is the unread rest of the text. Only blanks or a single ";" may follow the first
  // statement, so "SELECT 1; SELECT 2" is refused.
  const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
  if (!detail::trimmed(rest).empty() && detail::trimmed(rest) != ";") {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    throw makeError(errors::InvalidArgument, {}, "Una sola istruzione SQL alla volta.");
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept
    : session_(std::move(other.session_)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      hints_(std::move(other.hints_)),
      running_(std::exchange(other.running_, false)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The statement held here is finalized before the other's is taken over.
    sqlite3_finalize(stmt_);
    session_ = std::move(other.session_);
    stmt_ = std::exchange(other.stmt_, nullptr);
    hints_ = std::move(other.hints_);
    running_ = std::exchange(other.running_, false);
  }
  return *this;
}

void Statement::requireOpen() const {
  // A statement can outlive its connection's close, and then it throws here instead of using the
  // handle.
  if (!session_ || !session_->db) throw makeError(errors::ObjectClosed);
}

void Statement::bind(int index, const Variant& value) {
  requireOpen();
  if (stmt_) detail::bindVariant(stmt_, index, value);
}

void Statement::bind(int index, const Variant& value, JetType column) {
  requireOpen();
  if (stmt_) detail::bindForColumn(stmt_, index, value, column);
}

void Statement::bindAll(const std::vector<Variant>& values) {
  requireOpen();
  if (!stmt_) return;
  // Bindings are cleared first, so a parameter not given in `values` is Null rather than left over
  // from the last run.
  sqlite3_clear_bindings(stmt_);
  for (std::size_t i = 0; i < values.size(); ++i)
    detail::bindVariant(stmt_, static_cast<int>(i + 1), values[i]);
}

bool Statement::step() {
  requireOpen();
  if (!stmt_) return false;  // blank text: nothing to run
  // A new run clears the hints, so they are rebuilt on its first column read.
  if (!running_) hints_.clear();
  const int rc = sqlite3_step(stmt_);
  running_ = rc == SQLITE_ROW;
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  DbError error = detail::engineError(session_->db, rc);  // read before the reset
  sqlite3_reset(stmt_);
  throw error;
}

void Statement::reset() {
  requireOpen();
  if (stmt_) sqlite3_reset(stmt_);
  running_ = false;
}

long long Statement::execute(const std::vector<Variant>& params) {
  reset();
  bindAll(params);
  while (step()) {
  }
  // sqlite3_changes counts the rows changed by the handle's last INSERT, UPDATE or DELETE; blank
  // text gives 0.
  const long long changed = stmt_ ? sqlite3_changes(session_->db) : 0;
  reset();
  return changed;
}

int Statement::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

std::string Statement::columnName(int index) const {
  const char* name = stmt_ ? sqlite3_column_name(stmt_, index) : nullptr;
  return name ? name : "";
}

Variant Statement::column(int index) const {
  requireOpen();
  if (!stmt_ || index < 0 || index >= sqlite3_column_count(stmt_))
    throw makeError(errors::ItemNotFound, std::to_string(index));
  // Declared types are read on the first column call of a run, one hint per result column.
  if (hints_.empty()) {
    const int n = sqlite3_column_count(stmt_);
    hints_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
      hints_.push_back(detail::hintOfDeclared(sqlite3_column_decltype(stmt_, i)));
  }
  return detail::toVariant(detail::rawColumn(stmt_, index),
                           hints_[static_cast<std::size_t>(index)]);
}

}  // namespace vordan::db
