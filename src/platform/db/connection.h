#pragma once
// The connection to the program's database: one SQLCipher file opened with its
// password, shared or exclusive (the lock file of lock_file.h makes exclusive real
// between processes), a short busy wait, the rollback journal (no WAL: the file may sit
// on a shared folder). Opening never creates a missing file unless asked to.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/lock_file.h"
#include "platform/db/statement.h"
#include "platform/text/variant.h"

namespace vordan::db {

// ReadOnly reads a file and writes nothing beside it: no lock file (so it neither waits for
// nor keeps out other connections), no journal; it opens in a read-only folder too, and any
// write fails (3027). It is for checking a file no connection of the program uses.
enum class Mode { Shared, Exclusive, ReadOnly };
enum class Create { No, IfMissing };

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Errors: 3024 missing file, 3045 in use (exclusive lock held by another, or anyone
  // connected when asking for Exclusive), 3051 not openable for writing (also a
  // read-only folder, except for ReadOnly), 3343 not a database or wrong password (also a
  // file of no bytes, whatever `create` says: only a missing file is created; ReadOnly
  // never creates). A failed opening leaves the file as it was. Opening an open
  // connection: 3219.
  void open(const std::filesystem::path& path, const std::string& password,
            Mode mode = Mode::Shared, Create create = Create::No);
  void close();  // rolls back an open transaction
  bool isOpen() const;
  Mode mode() const { return mode_; }
  const std::filesystem::path& path() const { return path_; }

  // Runs SQL. With parameters: one statement, its ?1..?n bound. Without: every
  // statement of the text in turn. The number of rows changed by the last statement.
  long long execute(std::string_view sql, const std::vector<Variant>& params = {});
  // The first column of the first row; Null when there is no row.
  Variant scalar(std::string_view sql, const std::vector<Variant>& params = {});
  Statement prepare(std::string_view sql);
  std::int64_t lastInsertRowId() const;

  // Transactions nest: an inner level is a savepoint, and rolling it back undoes that
  // level only. Prefer the Transaction guard below.
  void beginTransaction();
  void commitTransaction();
  void rollbackTransaction();
  int transactionDepth() const;

  // The open handle, for the layer's own classes (recordset, structure, compaction).
  const std::shared_ptr<detail::Session>& session() const;

 private:
  std::shared_ptr<detail::Session> session_;
  detail::LockFile lock_;
  Mode mode_ = Mode::Shared;
  std::filesystem::path path_;
};

// One unit of work: rolled back when it goes out of scope without commit().
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  explicit Transaction(std::shared_ptr<detail::Session> session);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();

 private:
  std::shared_ptr<detail::Session> session_;
  bool done_ = false;
};

}  // namespace vordan::db
