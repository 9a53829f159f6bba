#pragma once
// A file descriptor closed however the step that uses it ends.
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vordan::text {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  // Closes now: a failed close of a file just written may be the first report of a failed
  // write, so its error is answered.
  std::error_code close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? std::error_code() : std::error_code(errno, std::generic_category());
  }

 private:
  int fd_;
};

}  // namespace vordan::text
