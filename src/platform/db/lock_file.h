#pragma once
// The guard of exclusive use: a lock file beside the database ("<file>.ldb"). Every
// connection holds a lock on it for as long as it is open: a shared connection a shared
// lock, an exclusive one the exclusive lock, taken without waiting. So an exclusive
// opening fails (3045) while anyone is connected, and nobody connects while someone
// holds the file exclusively. The locks belong to the open file (flock), so they hold
// between processes and between two connections of one process alike, and they vanish
// when a process dies. The lock file itself is left in place: removing it could let two
// processes lock two different files.
#include <filesystem>

namespace vordan::db::detail {

// "<file>.ldb" beside the database's real file (symlinks resolved).
std::filesystem::path lockFilePath(const std::filesystem::path& database);

class LockFile {
 public:
  LockFile() = default;
  ~LockFile();
  LockFile(LockFile&& other) noexcept;
  LockFile& operator=(LockFile&& other) noexcept;
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Throws 3045 when the lock is held against us, 3051 when the lock file cannot be
  // created or opened (a read-only folder).
  void acquire(const std::filesystem::path& database, bool exclusive);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace vordan::db::detail
