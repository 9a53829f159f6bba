#pragma once
// One open database handle and its transaction depth, shared by the connection that
// owns it and by the statements and recordsets made on it: they keep it alive, and
// find it closed (3704) once the connection is closed.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/sqlite.h"

namespace vordan::db::detail {

struct Session {
  sqlite3* db = nullptr;
  std::string path;  // for messages
  int depth = 0;     // open transaction levels: 1 = BEGIN, more = savepoints

  Session() = default;
  ~Session() { close(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void close() noexcept;
  sqlite3* handle() const;  // throws 3704 when closed
};

using SessionPtr = std::shared_ptr<Session>;

// Opens the file (created only when `create`), sets a short busy wait, keys it, proves
// the key by reading the schema and sets the rollback journal. Throws 3051 / 3343 / ...;
// nothing stays open after a failure. `readOnly` opens it for reading alone, with no
// journal and nothing else written beside it.
sqlite3* openDatabase(const std::filesystem::path& path, const std::string& password,
                      bool create, bool readOnly = false);

// 3343 for an existing file of no bytes. The engine would take it for an empty database
// (and write a new one into it), but no database of ours is ever empty: it is a file
// cut short or not ours. This holds when creation was asked too: only a missing file is
// created.
void refuseEmptyFile(const std::filesystem::path& path);

// Runs statements that take no parameters; throws the mapped error.
void execSql(sqlite3* db, std::string_view sql);

// Nested levels are savepoints: rolling one back undoes that level only.
void beginTransaction(Session& session);
void commitTransaction(Session& session);
void rollbackTransaction(Session& session);

}  // namespace vordan::db::detail
