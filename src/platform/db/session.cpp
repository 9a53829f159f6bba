#include "platform/db/session.h"

#include <optional>
#include <system_error>

#include "platform/db/derived_key.h"
#include "platform/db/engine_error.h"
#include "platform/db/unordered_rows.h"

namespace vordan::db::detail {

namespace {

constexpr int kBusyTimeoutMs = 3000;

std::string savepointName(int level) { return "vordan_sp" + std::to_string(level); }

}  // namespace

void Session::close() noexcept {
  if (db) {
    // _v2: statements still held elsewhere keep the handle as a zombie until they go.
    sqlite3_close_v2(db);
    db = nullptr;
  }
  depth = 0;
}

sqlite3* Session::handle() const {
  if (!db) throw makeError(errors::ObjectClosed);
  return db;
}

void execSql(sqlite3* db, std::string_view sql) {
  const std::string text(sql);
  const int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throwEngineError(db, rc);
}

void refuseEmptyFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec)
    throw makeError(errors::UnrecognizedFormat, path.string());
}

namespace {

// One attempt: the handle opened and keyed with `key`, the key proved by the first read.
// When `mayMiss`, a key that does not open the file answers nothing (the handle closed);
// every other failure is thrown.
sqlite3* openWithKey(const std::filesystem::path& path, const std::string& key, bool create, bool readOnly,
                     bool mayMiss) {
  sqlite3* db = nullptr;
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  try {
    if (rc != SQLITE_OK) throwEngineError(db, rc, path.string());
    sqlite3_extended_result_codes(db, 1);
    // The wait comes before the first read: another workstation's brief write lock
    // must delay the opening, not fail it (3218).
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1)
      throw makeError(errors::CannotOpen, path.string(), "Il file è di sola lettura.");
    if (!key.empty()) {
      rc = sqlite3_key(db, key.data(), static_cast<int>(key.size()));
      if (rc != SQLITE_OK) throwEngineError(db, rc, path.string());
    }
    // The first read proves the key: a wrong one (or a foreign file) fails here, before
    // anything could be written.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_NOTADB && mayMiss) {
      sqlite3_close_v2(db);
      return nullptr;
    }
    if (rc != SQLITE_OK) throwEngineError(db, rc, path.string());
    if (!readOnly) execSql(db, "PRAGMA journal_mode=DELETE");
    if (unorderedRowsReversed()) execSql(db, "PRAGMA reverse_unordered_selects=1");
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
  return db;
}

}  // namespace

sqlite3* openDatabase(const std::filesystem::path& path, const std::string& password,
                      bool create, bool readOnly) {
  refuseEmptyFile(path);
  if (const std::optional<std::string> raw = rawKeyForFile(path, password)) {
    if (sqlite3* db = openWithKey(path, *raw, create, readOnly, true)) return db;
    // The password decides: a wrong one fails here with its own error.
    sqlite3* db = openWithKey(path, password, create, readOnly, false);
    try {
      rawKeysRefused(path);
    } catch (...) {
      sqlite3_close_v2(db);
      throw;
    }
    return db;
  }
  return openWithKey(path, password, create, readOnly, false);
}

void beginTransaction(Session& session) {
  sqlite3* db = session.handle();
  // IMMEDIATE takes the write lock at once, so two writers never deadlock half-way.
  execSql(db, session.depth == 0 ? std::string("BEGIN IMMEDIATE")
                                 : "SAVEPOINT " + savepointName(session.depth));
  ++session.depth;
}

void commitTransaction(Session& session) {
  sqlite3* db = session.handle();
  if (session.depth == 0)
    throw makeError(errors::IllegalOperation, {}, "Nessuna transazione aperta.");
  if (sqlite3_get_autocommit(db)) {
    // The engine already rolled the whole transaction back (a full disk, an I/O error):
    // the work is lost and the caller must hear it.
    session.depth = 0;
    throw DbError(errors::ProviderError,
                  "Errore della base dati: la transazione è stata annullata dal motore.");
  }
  if (session.depth == 1) {
    execSql(db, "COMMIT");  // on failure the transaction stays open for a rollback
    session.depth = 0;
  } else {
    execSql(db, "RELEASE " + savepointName(session.depth - 1));
    --session.depth;
  }
}

void rollbackTransaction(Session& session) {
  sqlite3* db = session.handle();
  if (session.depth == 0)
    throw makeError(errors::IllegalOperation, {}, "Nessuna transazione aperta.");
  if (sqlite3_get_autocommit(db)) {
    session.depth = 0;
    return;
  }
  if (session.depth == 1) {
    execSql(db, "ROLLBACK");
    session.depth = 0;
  } else {
    const std::string name = savepointName(session.depth - 1);
    execSql(db, "ROLLBACK TO " + name + "; RELEASE " + name);
    --session.depth;
  }
}

}  // namespace vordan::db::detail
