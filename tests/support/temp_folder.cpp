/*
 * Makes folders with mkdtemp under the directory std::filesystem takes for temporaries, removes
 * them when the object goes, and reads or writes whole files as raw bytes.
 */
#include "temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vordan::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vordan-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, hence the writable copy.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The folder itself gets its owner's bits back, so a test that left it read-only does not stop
  // its entries from being removed; the error_code overloads keep the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::unique_ptr<TempFolder> TempFolderOnAnotherFileSystem(const std::filesystem::path& here) {
  struct stat ours {}, shm {};
  if (::stat(here.c_str(), &ours) != 0 || ::stat("/dev/shm", &shm) != 0) return nullptr;
  // Equal st_dev means /dev/shm is on the same file system as `here`.
  if (ours.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0) return nullptr;
  const char* const before = std::getenv("TMPDIR");
  const std::string kept = before ? before : "";
  ::setenv("TMPDIR", "/dev/shm", 1);
  auto folder = std::make_unique<TempFolder>();
  if (before) ::setenv("TMPDIR", kept.c_str(), 1);
  else ::unsetenv("TMPDIR");
  return folder;
}

std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vordan::testing
