#include "platform/db/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/db/errors.h"

namespace vordan::db::detail {

std::filesystem::path lockFilePath(const std::filesystem::path& database) {
  // One database, one lock file, whatever road leads to it: a symlink or a relative
  // path resolves to the real file's own "<file>.ldb". A file not yet created resolves
  // as far as its folder exists.
  std::error_code ec;
  std::filesystem::path lock = std::filesystem::weakly_canonical(database, ec);
  if (ec) lock = std::filesystem::absolute(database, ec);
  if (ec) lock = database;
  lock += ".ldb";
  return lock;
}

LockFile::~LockFile() { release(); }

LockFile::LockFile(LockFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

LockFile& LockFile::operator=(LockFile&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void LockFile::acquire(const std::filesystem::path& database, bool exclusive) {
  release();
  const std::filesystem::path path = lockFilePath(database);
  // Close-on-exec: a program started by this one must not keep the database "in use".
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw makeError(errors::CannotOpen, database.string(),
                    "Impossibile creare il file di blocco " + path.string() + ": " +
                        std::strerror(errno) + ".");
  int rc;
  do {
    rc = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) throw makeError(errors::FileInUse, database.string());
    throw makeError(errors::CannotOpen, database.string(),
                    "Blocco del file non riuscito: " + std::string(std::strerror(error)) + ".");
  }
  fd_ = fd;
}

void LockFile::release() {
  if (fd_ >= 0) {
    ::close(fd_);  // closing the file releases its lock
    fd_ = -1;
  }
}

}  // namespace vordan::db::detail
