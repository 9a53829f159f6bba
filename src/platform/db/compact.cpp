#include "platform/db/compact.h"

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/db/derived_key.h"
#include "platform/db/engine_error.h"
#include "platform/db/failpoint.h"
#include "platform/db/lock_file.h"
#include "platform/db/page_cache.h"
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

// Every table of the database and its rows, in name order.
using RowCounts = std::map<std::string, long long>;

RowCounts rowCounts(const detail::SessionPtr& session) {
  std::vector<std::string> tables;
  {
    Statement list(session, "SELECT name FROM main.sqlite_master WHERE type = 'table'");
    while (list.step()) tables.push_back(list.column(0).asString());
  }
  RowCounts counts;
  for (const std::string& table : tables)
    counts[table] = integerOf(session, "SELECT count(*) FROM main." + detail::quoteIdent(table));
  return counts;
}

// Exports every object and row of `source` into a new keyed file at `target`; the rows
// each table of the source holds.
RowCounts exportInto(const detail::SessionPtr& source, const fs::path& target, const std::string& password) {
  // ATTACH opens with the main connection's flags, which do not create files: an empty
  // file is an empty database.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw makeError(errors::CannotOpen, target.string(), "Impossibile creare il file temporaneo.");
  ::close(fd);
  // The new file's key derived here with its salt, once: the check and the reopening that
  // follow find it instead of deriving it again.
  const std::optional<std::string> raw = detail::rawKeyForNewFile(password);
  Statement(source, "ATTACH DATABASE ?1 AS compatta KEY ?2").execute({target.string(), raw ? *raw : password});
  detail::execSql(source->handle(), "PRAGMA compatta.cache_size = -" + std::to_string(WidePageCache::kStructureWork));
  detail::execSql(source->handle(), "BEGIN IMMEDIATE; SELECT sqlcipher_export('compatta'); COMMIT;");
  detail::execSql(source->handle(), "PRAGMA compatta.user_version = " +
                                        std::to_string(integerOf(source, "PRAGMA main.user_version")));
  detail::execSql(source->handle(), "DETACH DATABASE compatta");
  return rowCounts(source);
}

// The copy replaces the database, so it must stand on its own: it opens with the
// password, every page of it reads back (each page carries its own authentication code,
// so a page damaged on its way to the disk fails here) and forms sound b-trees, and it
// holds every table of the source with as many rows. The engine's full check would add
// the comparison of each index entry with its row, at the cost of a lookup per row per
// index; the copy's indexes were built by the engine from the rows it was writing, and
// damage to their pages is caught by the reading above.
void verify(const fs::path& copy, const std::string& password, const RowCounts& expected) {
  auto session = std::make_shared<detail::Session>();
  session->db = detail::openDatabase(copy, password, false);
  session->path = copy.string();
  const WidePageCache cache(session);  // the check and the counts read each page once
  Statement check(session, "PRAGMA quick_check");
  if (!check.step() || check.column(0).asString() != "ok")
    throw DbError(errors::ProviderError, "Compattazione non riuscita: la copia non è integra.");
  const RowCounts found = rowCounts(session);
  for (const auto& [table, rows] : expected) {
    const auto there = found.find(table);
    if (there == found.end() || there->second != rows)
      throw DbError(errors::ProviderError, "Compattazione non riuscita: righe mancanti nella tabella " +
                                               detail::quoteIdent(table) + ".");
  }
}

}  // namespace

void removeAbandonedCompaction(const fs::path& database) {
  removeTemporary(temporaryPath(text::linkTarget(database)));
}

void compact(const fs::path& database, const std::string& password) {
  if (!fs::is_regular_file(database)) throw makeError(errors::FileNotFound, database.string());
  detail::LockFile lock;
  lock.acquire(database, true);
  // Beside the real file when the database is reached through a link: the rename must stay
  // in one folder, and the link must stay a link.
  const fs::path temporary = temporaryPath(text::linkTarget(database));
  removeTemporary(temporary);  // a leftover of an interrupted compaction
  try {
    RowCounts rows;
    {
      auto source = std::make_shared<detail::Session>();
      source->db = detail::openDatabase(database, password, false);
      source->path = database.string();
      const WidePageCache cache(source);  // the export and the counts read each page once
      rows = exportInto(source, temporary, password);
    }
    detail::failpoint("compact:exported");
    verify(temporary, password, rows);
    detail::failpoint("compact:verified");
    // Flushed, given the original's permissions and renamed over it, the folder flushed.
    if (text::renameIntoPlace(temporary, database, text::Links::Follow))
      throw makeError(errors::CannotOpen, database.string(), "Sostituzione del file non riuscita.");
  } catch (...) {
    removeTemporary(temporary);
    throw;
  }
}

}  // namespace vordan::db
