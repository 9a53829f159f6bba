#include "blocco_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/text/atomic_replace.h"

namespace standin {

BloccoFile::~BloccoFile() {
  if (fd_ >= 0) ::close(fd_);  // closing the file releases its lock
}

std::string BloccoFile::prendi(const std::filesystem::path& file) {
  // Beside the file the replacement writes, whatever link leads to it. A link at the lock
  // file's own name is refused rather than followed.
  std::filesystem::path blocco = vordan::text::linkTarget(file);
  blocco += ".lock";
  fd_ = ::open(blocco.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  int rc = fd_ < 0 ? -1 : 0;
  if (rc == 0) {
    do {
      rc = ::flock(fd_, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
  }
  if (rc == 0) return {};
  return "blocco " + blocco.string() + " non ottenuto: " + std::strerror(errno);
}

}  // namespace standin
