#include "platform/db/compact.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <system_error>
#include <vector>

#include "platform/db/derived_key.h"
#include "platform/db/engine_error.h"
#include "platform/db/failpoint.h"
#include "platform/db/lock_file.h"
#include "platform/db/session.h"
#include "platform/db/sql_names.h"
#include "platform/db/statement.h"
#include "platform/text/atomic_replace.h"

namespace vordan::db {

namespace fs = std::filesystem;

namespace {

fs::path temporaryPath(const fs::path& database) {
  return database.parent_path() / ("~" + database.filename().string() + ".compatta");
}

// The temporary file and its journal: a journal left by an interrupted run must not be
// played into the next run's file.
void removeTemporary(const fs::path& temporary) {
  std::error_code ec;
  fs::remove(temporary, ec);
  fs::remove(fs::path(temporary.string() + "-journal"), ec);
}

long long integerOf(const detail::SessionPtr& session, const std::string& sql) {
  Statement statement(session, sql);
  return statement.step() ? statement.column(0).asInteger() : 0;
}

// Exports every object and row of `source` into a new keyed file at `target`, and
// checks that each table arrived with all its rows.
void exportInto(const detail::SessionPtr& source, const fs::path& target, const std::string& password) {
  // ATTACH opens with the main connection's flags, which do not create files: an empty
  // file is an empty database.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw makeError(errors::CannotOpen, target.string(), "Impossibile creare il file temporaneo.");
  ::close(fd);
  // The new file's key derived here with its salt, once: the check and the reopening that
  // follow find it instead of deriving it again.
  const std::optional<std::string> raw = detail::rawKeyForNewFile(password);
  Statement(source, "ATTACH DATABASE ?1 AS compatta KEY ?2").execute({target.string(), raw ? *raw : password});
  detail::execSql(source->handle(), "BEGIN IMMEDIATE; SELECT sqlcipher_export('compatta'); COMMIT;");
  detail::execSql(source->handle(), "PRAGMA compatta.user_version = " +
                                        std::to_string(integerOf(source, "PRAGMA main.user_version")));
  std::vector<std::string> tables;
  {
    Statement list(source, "SELECT name FROM main.sqlite_master WHERE type = 'table'");
    while (list.step()) tables.push_back(detail::quoteIdent(list.column(0).asString()));
  }
  for (const std::string& table : tables)
    if (integerOf(source, "SELECT count(*) FROM main." + table) !=
        integerOf(source, "SELECT count(*) FROM compatta." + table))
      throw DbError(errors::ProviderError,
                    "Compattazione non riuscita: righe mancanti nella tabella " + table + ".");
  detail::execSql(source->handle(), "DETACH DATABASE compatta");
}

// The copy opens with the password and the engine finds it sound.
void verify(const fs::path& copy, const std::string& password) {
  auto session = std::make_shared<detail::Session>();
  session->db = detail::openDatabase(copy, password, false);
  session->path = copy.string();
  Statement check(session, "PRAGMA integrity_check");
  if (!check.step() || check.column(0).asString() != "ok")
    throw DbError(errors::ProviderError, "Compattazione non riuscita: la copia non è integra.");
}

}  // namespace

void compact(const fs::path& database, const std::string& password) {
  if (!fs::is_regular_file(database)) throw makeError(errors::FileNotFound, database.string());
  detail::LockFile lock;
  lock.acquire(database, true);
  // Beside the real file when the database is reached through a link: the rename must stay
  // in one folder, and the link must stay a link.
  const fs::path temporary = temporaryPath(text::linkTarget(database));
  removeTemporary(temporary);  // a leftover of an interrupted compaction
  try {
    {
      auto source = std::make_shared<detail::Session>();
      source->db = detail::openDatabase(database, password, false);
      source->path = database.string();
      exportInto(source, temporary, password);
    }
    detail::failpoint("compact:exported");
    verify(temporary, password);
    detail::failpoint("compact:verified");
    // Flushed, given the original's permissions and renamed over it, the folder flushed.
    if (text::renameIntoPlace(temporary, database))
      throw makeError(errors::CannotOpen, database.string(), "Sostituzione del file non riuscita.");
  } catch (...) {
    removeTemporary(temporary);
    throw;
  }
}

}  // namespace vordan::db
