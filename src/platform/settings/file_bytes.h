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

// Replaces the file's bytes in one step (text::replaceFile), so that at every moment `file`
// holds either its old bytes or the new ones. A file that exists keeps its permissions; a
// read-only one is refused, as is a folder that cannot take the new file. A link is
// followed and stays a link. False on any failure, with `file` untouched.
bool replaceFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace vordan::settings::detail
