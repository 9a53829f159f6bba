#include "platform/settings/file_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/text/atomic_replace.h"
#include "platform/text/file_descriptor.h"

namespace vordan::settings::detail {

namespace fs = std::filesystem;

FileBytes readFileBytes(const fs::path& file) {
  text::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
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
  // The settings file a user keeps elsewhere through a link is rewritten where it lives.
  return !text::replaceFile(file, bytes, text::Links::Follow);
}

}  // namespace vordan::settings::detail
