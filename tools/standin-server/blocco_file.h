#pragma once
// The lock that the servers on one state file take in turn, each for the whole of a write:
// from reading the file again to replacing it, so that no server replaces the file with
// choices read before another's write. It is an exclusive flock on a lock file beside the
// file's real one ("<file>.lock"), which belongs to the open file: it holds between
// processes and vanishes with a server that dies. The lock file is left in place: removing
// it could let two servers lock two different files.
#include <filesystem>
#include <string>

namespace standin {

class BloccoFile {
 public:
  BloccoFile() = default;
  ~BloccoFile();
  BloccoFile(const BloccoFile&) = delete;
  BloccoFile& operator=(const BloccoFile&) = delete;

  // Waits for the lock of `file` and holds it until this object goes; why it could not be
  // taken ("" when it was).
  std::string prendi(const std::filesystem::path& file);

 private:
  int fd_ = -1;
};

}  // namespace standin
