#pragma once
// SQLite's failures turned into the layer's numbered errors (the table in errors.h).
#include <string>
#include <string_view>

#include "platform/db/errors.h"
#include "platform/db/sqlite.h"

namespace vordan::db::detail {

// `file` names the database file in the errors about a file (3051, 3343).
DbError engineError(sqlite3* db, int rc, std::string_view file = {});
[[noreturn]] void throwEngineError(sqlite3* db, int rc, std::string_view file = {});

}  // namespace vordan::db::detail
