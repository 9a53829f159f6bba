#pragma once
// The open export file of a run: every writer appends its lines here. Lines go out in
// Windows-1252 with CR LF. A character that Windows-1252 cannot hold is written as "?",
// never silently: the line is named (its number and its record's key) in the warnings
// the run shows at the end.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vordan::transmission {

class FileExport {
 public:
  // `numInstall` closes every record but the end record.
  FileExport(const std::filesystem::path& percorso, std::string numInstall);
  ~FileExport();
  FileExport(const FileExport&) = delete;
  FileExport& operator=(const FileExport&) = delete;

  const std::string& numInstall() const { return numInstall_; }

  // One record: the fields as a line, ended by CR LF.
  void scriviRecord(const std::vector<std::string>& campi);
  // Flushes and closes; raises the run time's file error when the data did not all go out.
  void chiudi();

  long righeScritte() const { return righe_; }
  const std::vector<std::string>& avvisi() const { return avvisi_; }

 private:
  void annotaCaratteriPersi(const std::vector<std::string>& campi);

  std::filesystem::path percorso_;
  std::FILE* file_ = nullptr;
  std::string numInstall_;
  std::string buffer_;
  long righe_ = 0;
  std::vector<std::string> avvisi_;
};

}  // namespace vordan::transmission
