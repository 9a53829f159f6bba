#include "platform/settings/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

namespace vordan::settings::detail {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A link is followed, so that the file it points to is replaced and the link stays.
fs::path realTarget(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_symlink(file, ec)) return file;
  const fs::path target = fs::canonical(file, ec);
  return ec ? file : target;
}

// A new, empty file beside `file` with a name no other writer uses.
std::optional<fs::path> createTemporary(const fs::path& file, int& fd) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = file;
    candidate.replace_filename("." + file.filename().string() + ".tmp" +
                               std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return candidate;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// The folder's own entry is flushed so that the rename survives a power cut; a failure
// here does not undo a replacement that has already happened.
void flushFolder(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool fillTemporary(int fd, std::string_view bytes, const std::optional<mode_t>& mode) {
  if (mode && ::fchmod(fd, *mode) != 0) return false;
  return writeAll(fd, bytes) && ::fsync(fd) == 0;
}

}  // namespace

FileBytes readFileBytes(const fs::path& file) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    return {missing ? FileBytes::Status::Missing : FileBytes::Status::Failed, {}};
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {FileBytes::Status::Failed, {}};
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return {FileBytes::Status::Read, std::move(bytes)};
}

bool replaceFileBytes(const fs::path& file, std::string_view bytes) {
  if (file.filename().empty()) return false;
  const fs::path target = realTarget(file);

  std::optional<mode_t> mode;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode) || ::access(target.c_str(), W_OK) != 0) return false;
    mode = info.st_mode & 07777;
  }

  int rawFd = -1;
  const std::optional<fs::path> temporary = createTemporary(target, rawFd);
  if (!temporary) return false;
  Descriptor fd(rawFd);

  const bool written = fillTemporary(fd.get(), bytes, mode) && fd.close();
  if (!written || ::rename(temporary->c_str(), target.c_str()) != 0) {
    ::unlink(temporary->c_str());
    return false;
  }
  flushFolder(target);
  return true;
}

}  // namespace vordan::settings::detail
