#pragma once
// Whole-file reading and an all-or-nothing replacement of a file's bytes.
#include <filesystem>
#include <string>
#include <string_view>

namespace vordan::settings::detail {

struct FileBytes {
  enum class Status { Read, Missing, Failed };
  Status status;
  std::string bytes;  // empty unless Read
};

FileBytes readFileBytes(const std::filesystem::path& file);

// Writes `bytes` into a new file beside `file` and renames it over `file`, so that at
// every moment `file` holds either its old bytes or the new ones. A file that exists keeps
// its permissions; one that its user may not write is refused, as is a folder that cannot
// take the new file. False on any failure, with `file` untouched.
bool replaceFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace vordan::settings::detail
