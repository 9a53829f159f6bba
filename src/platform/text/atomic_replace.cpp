#include "platform/text/atomic_replace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <string>

#include "platform/text/file_descriptor.h"

namespace vordan::text {

namespace fs = std::filesystem;

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

// Links are followed at most this deep, as the system itself gives up on a loop.
constexpr int kMaxLinkDepth = 40;

constexpr std::string_view kTemporaryMark = ".tmp";

// "." + the target's name + ".tmp" + the writer's pid + "-" + a counter.
std::string temporaryPrefix(const fs::path& target) {
  return "." + target.filename().string() + std::string(kTemporaryMark);
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `name` is a temporary file name this routine gives, for any target (an empty
// `prefix`) or for the target whose temporaryPrefix it is.
bool isTemporaryName(std::string_view name, std::string_view prefix) {
  std::size_t tail = 0;
  if (!prefix.empty()) {
    if (name.substr(0, prefix.size()) != prefix) return false;
    tail = prefix.size();
  } else {
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (name.empty() || name[0] != '.' || mark == std::string_view::npos || mark < 2) return false;
    tail = mark + kTemporaryMark.size();
  }
  const std::string_view number = name.substr(tail);
  const std::size_t dash = number.find('-');
  return dash != std::string_view::npos && allDigits(number.substr(0, dash)) &&
         allDigits(number.substr(dash + 1));
}

// Whether the open file `fd` is still the one named `path` (not removed nor renamed).
bool stillNamed(int fd, const fs::path& path) {
  struct stat opened {}, named {};
  return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Removes the temporary file at `path` when no writer holds its lock: the writer was
// killed, or its machine stopped, before it could remove the file itself. A file whose
// lock cannot be tested is left alone.
void removeWhenAbandoned(const fs::path& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (fd.get() < 0) return;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;  // its writer is at work
  // Still the file we opened, not one renamed into place by a writer that just finished.
  if (stillNamed(fd.get(), path)) ::unlink(path.c_str());
}

void removeAbandoned(const fs::path& folder, std::string_view prefix) {
  std::error_code ec;
  fs::directory_iterator entry(folder, ec);
  for (const fs::directory_iterator end; !ec && entry != end; entry.increment(ec)) {
    if (!isTemporaryName(entry->path().filename().string(), prefix)) continue;
    std::error_code ignored;
    if (entry->is_regular_file(ignored) && !entry->is_symlink(ignored)) removeWhenAbandoned(entry->path());
  }
}

// The temporary file of one replacement, removed unless it has been renamed into place.
// Its writer holds an exclusive lock on it (flock, which belongs to the open file and so
// vanishes with the process) for as long as it exists: a file of this kind whose lock is
// free was left by a writer that is gone, and may be removed.
class Temporary {
 public:
  Temporary() = default;
  // The file goes before its lock: a sweep never finds it unlocked.
  ~Temporary() {
    if (!path_.empty()) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  // Creates a new, empty file beside `target` under a name no other writer uses, and locks
  // it; its descriptor, open for writing and owned by this object, or -1 with errno set.
  int create(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      fs::path candidate = target;
      candidate.replace_filename(temporaryPrefix(target) + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++));
      const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) {
        if (errno != EEXIST) return -1;
        continue;
      }
      // Between the creation and the lock another process's sweep may have taken the file
      // for abandoned: it removes it, and the next name is tried. A file system that
      // cannot lock at all still gets its file (and its sweeps remove nothing).
      const bool swept = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
      if (!swept && stillNamed(fd, candidate)) {
        path_ = std::move(candidate);
        fd_ = fd;
        return fd;
      }
      ::close(fd);
    }
    errno = EEXIST;
    return -1;
  }

  const fs::path& path() const { return path_; }
  int fd() const { return fd_; }
  void renamed() { path_.clear(); }

 private:
  fs::path path_;
  int fd_ = -1;  // holds the lock until the file is removed or renamed into place
};

// Whether a file may be replaced, and the permission bits its replacement keeps (nothing
// for a target that does not exist yet).
struct TargetCheck {
  std::error_code refused;
  std::optional<mode_t> mode;
};

TargetCheck checkTarget(const fs::path& target, Links links) {
  if (target.filename().empty()) return {std::make_error_code(std::errc::is_a_directory), {}};
  struct stat info {};
  const int found = links == Links::Follow ? ::stat(target.c_str(), &info) : ::lstat(target.c_str(), &info);
  if (found != 0) {
    if (errno == ENOENT) return {};  // a new file; a missing folder shows when creating it
    return {lastError(), {}};
  }
  // The link goes as a file that is not there yet would come: with the new file's own bits.
  if (S_ISLNK(info.st_mode)) return {};
  if (S_ISDIR(info.st_mode)) return {std::make_error_code(std::errc::is_a_directory), {}};
  if (!S_ISREG(info.st_mode)) return {std::make_error_code(std::errc::invalid_argument), {}};
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return {std::make_error_code(std::errc::permission_denied), {}};
  if (::access(target.c_str(), W_OK) != 0) return {lastError(), {}};
  return {{}, info.st_mode & 07777};
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;  // no progress and no reason given
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The new file's bytes reach the disk with the permissions the old file had.
std::error_code settle(int fd, const std::optional<mode_t>& mode) {
  if (mode && ::fchmod(fd, *mode) != 0) return lastError();
  if (::fsync(fd) != 0) return lastError();
  return {};
}

// A file written by someone else (a callback, a caller): opened again to settle it.
std::error_code settleWritten(const fs::path& written, const std::optional<mode_t>& mode) {
  FileDescriptor fd(::open(written.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return lastError();
  if (const std::error_code ec = settle(fd.get(), mode)) return ec;
  return fd.close();
}

// The folder's own entry is flushed so that the rename survives a power cut. The
// replacement has happened by now, so a failure here is not reported as its failure.
void flushFolder(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::error_code renameOver(const fs::path& from, const fs::path& target) {
  if (::rename(from.c_str(), target.c_str()) != 0) return lastError();
  flushFolder(target);
  return {};
}

// The temporary files of replacements of the file at `real` that no writer holds.
void removeAbandonedOf(const fs::path& real) {
  if (real.filename().empty()) return;
  removeAbandoned(real.has_parent_path() ? real.parent_path() : fs::path("."), temporaryPrefix(real));
}

// The path the replacement renames over: the link's end, or the name itself.
fs::path placeOf(const fs::path& target, Links links) {
  return links == Links::Follow ? linkTarget(target) : target;
}

}  // namespace

fs::path linkTarget(const fs::path& path) {
  fs::path current = path;
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    std::error_code ec;
    if (!fs::is_symlink(current, ec)) return current;
    const fs::path next = fs::read_symlink(current, ec);
    if (ec) return current;
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return current;
}

void removeAbandonedTemporaries(const fs::path& target) { removeAbandonedOf(linkTarget(target)); }

void removeAbandonedTemporariesIn(const fs::path& folder) { removeAbandoned(folder, {}); }

std::error_code replaceFile(const fs::path& target, std::string_view bytes, Links links) {
  const fs::path real = placeOf(target, links);
  const TargetCheck check = checkTarget(real, links);
  if (check.refused) return check.refused;
  removeAbandonedOf(real);

  Temporary temporary;
  if (temporary.create(real) < 0) return lastError();
  if (!writeAll(temporary.fd(), bytes)) return lastError();
  // Flushed here, the bytes are on the disk: closing later, after the rename, has nothing
  // left to report.
  if (const std::error_code ec = settle(temporary.fd(), check.mode)) return ec;
  if (const std::error_code ec = renameOver(temporary.path(), real)) return ec;
  temporary.renamed();
  return {};
}

std::error_code replaceFileWith(const fs::path& target, const FillTemporary& fill, Links links) {
  const fs::path real = placeOf(target, links);
  const TargetCheck check = checkTarget(real, links);
  if (check.refused) return check.refused;
  removeAbandonedOf(real);

  Temporary temporary;
  if (temporary.create(real) < 0) return lastError();
  if (const std::error_code ec = fill(temporary.path())) return ec;
  if (const std::error_code ec = settleWritten(temporary.path(), check.mode)) return ec;
  if (const std::error_code ec = renameOver(temporary.path(), real)) return ec;
  temporary.renamed();
  return {};
}

std::error_code renameIntoPlace(const fs::path& written, const fs::path& target, Links links) {
  const fs::path real = placeOf(target, links);
  const TargetCheck check = checkTarget(real, links);
  if (check.refused) return check.refused;
  struct stat own {};
  if (::stat(written.c_str(), &own) != 0) return lastError();
  std::error_code ec = settleWritten(written, check.mode);
  if (!ec) ec = renameOver(written, real);
  // A file that stays where it was keeps its own permissions (a move that could not
  // rename, for one, leaves its source as it found it).
  if (ec && check.mode) ::chmod(written.c_str(), own.st_mode & 07777);
  return ec;
}

}  // namespace vordan::text
