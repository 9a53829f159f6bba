#include "platform/db/connection.h"

#include <unistd.h>

#include <system_error>

#include "platform/db/engine_error.h"
#include "platform/db/metadata.h"
#include "platform/db/session.h"
#include "platform/db/sql_names.h"

namespace vordan::db {

namespace fs = std::filesystem;

namespace {

// The checks that come before any lock or handle, so that a refused opening touches
// nothing: the file exists (or may be created), it is a file with content, its folder is
// writable when the connection may write (the engine writes its journal there).
void checkOpenable(const fs::path& path, Create create, Mode mode) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (!fs::exists(status)) {
    if (create == Create::No) throw makeError(errors::FileNotFound, path.string());
  } else if (!fs::is_regular_file(status)) {
    throw makeError(errors::CannotOpen, path.string(), "Non è un file.");
  } else {
    detail::refuseEmptyFile(path);
  }
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) throw makeError(errors::FileNotFound, path.string());
  if (mode != Mode::ReadOnly && ::access(folder.c_str(), W_OK) != 0)
    throw makeError(errors::CannotOpen, path.string(), "La cartella è di sola lettura.");
}

}  // namespace

Connection::Connection() = default;

Connection::~Connection() { close(); }

void Connection::open(const fs::path& path, const std::string& password, Mode mode,
                      Create create) {
  if (isOpen()) throw makeError(errors::IllegalOperation, {}, "La connessione è già aperta.");
  const bool readOnly = mode == Mode::ReadOnly;
  if (readOnly) create = Create::No;
  checkOpenable(path, create, mode);
  const bool existed = fs::exists(path);
  detail::LockFile lock;
  if (!readOnly) lock.acquire(path, mode == Mode::Exclusive);
  auto session = std::make_shared<detail::Session>();
  try {
    session->db = detail::openDatabase(path, password, create == Create::IfMissing, readOnly);
    session->path = path.string();
    // Exclusive: the engine keeps its own file lock too, until the connection closes.
    if (mode == Mode::Exclusive) detail::execSql(session->db, "PRAGMA locking_mode=EXCLUSIVE");
    // A new file gets its metadata tables at once, which also writes the keyed header.
    if (!existed) detail::ensureMetadata(*session);
  } catch (...) {
    session->close();
    if (!existed) {
      std::error_code ec;
      fs::remove(path, ec);  // our own empty file, never one that was there
    }
    throw;
  }
  session_ = std::move(session);
  lock_ = std::move(lock);
  mode_ = mode;
  path_ = path;
}

void Connection::close() {
  if (session_) {
    session_->close();
    session_.reset();
  }
  lock_.release();
}

bool Connection::isOpen() const { return session_ && session_->db; }

const std::shared_ptr<detail::Session>& Connection::session() const {
  if (!isOpen()) throw makeError(errors::ObjectClosed);
  return session_;
}

long long Connection::execute(std::string_view sql, const std::vector<Variant>& params) {
  sqlite3* db = session()->handle();
  if (!params.empty()) return Statement(session_, sql).execute(params);
  // A script: prepare and run one statement after the other.
  long long changed = 0;
  while (!detail::trimmed(sql).empty()) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK) detail::throwEngineError(db, rc);
    sql.remove_prefix(static_cast<std::size_t>(tail - sql.data()));
    if (!stmt) continue;  // a comment or a lone ';'
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
      DbError error = detail::engineError(db, rc);
      sqlite3_finalize(stmt);
      throw error;
    }
    changed = sqlite3_changes(db);
    sqlite3_finalize(stmt);
  }
  return changed;
}

Variant Connection::scalar(std::string_view sql, const std::vector<Variant>& params) {
  Statement statement(session(), sql);
  statement.bindAll(params);
  if (!statement.step()) return Variant(Null{});
  Variant value = statement.column(0);
  statement.reset();
  return value;
}

Statement Connection::prepare(std::string_view sql) { return Statement(session(), sql); }

std::int64_t Connection::lastInsertRowId() const {
  return sqlite3_last_insert_rowid(session()->handle());
}

void Connection::beginTransaction() { detail::beginTransaction(*session()); }
void Connection::commitTransaction() { detail::commitTransaction(*session()); }
void Connection::rollbackTransaction() { detail::rollbackTransaction(*session()); }
int Connection::transactionDepth() const { return isOpen() ? session_->depth : 0; }

Transaction::Transaction(Connection& connection) : Transaction(connection.session()) {}

Transaction::Transaction(std::shared_ptr<detail::Session> session) : session_(std::move(session)) {
  detail::beginTransaction(*session_);
}

Transaction::~Transaction() {
  if (done_ || !session_->db || session_->depth == 0) return;
  try {
    detail::rollbackTransaction(*session_);
  } catch (...) {
    // Nothing more can be done from a destructor; the engine rolls back on close.
  }
}

void Transaction::commit() {
  detail::commitTransaction(*session_);
  done_ = true;
}

}  // namespace vordan::db
