#pragma once
// A fresh, empty folder for one test, removed with everything in it at the end.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vordan::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A fresh folder on another file system than `here`, where the machine has one (/dev/shm):
// a rename between the two fails. Null when there is none.
std::unique_ptr<TempFolder> TempFolderOnAnotherFileSystem(const std::filesystem::path& here);

// Whole-file bytes, for byte-exact comparisons.
std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace vordan::testing
