#pragma once
// Text files as the program's peers write them: Windows-1252 on disk, UTF-8 inside, lines
// ended by CR LF. Reading accepts CR LF, a lone LF or a lone CR as a line end and a last
// line without one. Characters that Windows-1252 cannot hold are written as "?".
// Failures raise the run time's file errors: 53 file not found, 76 path not found,
// 70 permission denied, 75 path/file access error, 61 disk full, 57 device I/O error.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vordan::text {

// Every byte has a character: the five bytes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become U+0081 ... as Windows maps them, so all 256 bytes round-trip.
std::string fromWindows1252(std::string_view bytes);
// A character Windows-1252 cannot hold becomes "?", and so does each byte of invalid UTF-8.
std::string toWindows1252(std::string_view utf8);

// Reads a file line by line (Line Input). Opening a missing file raises error 53.
class TextReader {
 public:
  explicit TextReader(const std::filesystem::path& path);
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  bool eof() const;
  // The next line without its line end; raises error 62 past the end.
  std::string readLine();

 private:
  bool fill() const;  // reads the next block; false at the end of the file

  std::FILE* file_ = nullptr;
  mutable std::vector<char> buffer_;
  mutable std::size_t pos_ = 0;
  mutable std::size_t end_ = 0;
  std::string raw_;  // the current line's bytes, reused from line to line
};

// Writes a file (Print #): created or emptied, or appended to. Every file it writes is one
// the program names (a log, a temporary file): a symbolic link at that name is refused
// (raiseLinkRefused), so that nothing it leads to is emptied or added to.
class TextWriter {
 public:
  enum class Mode { Output, Append };
  TextWriter(const std::filesystem::path& path, Mode mode = Mode::Output);
  ~TextWriter();  // closes without raising; call close() to learn of a failure
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  void printLine(std::string_view utf8);  // the text followed by CR LF
  void print(std::string_view utf8);      // the text alone
  void close();                           // raises on a failed flush

 private:
  void write(std::string_view utf8, bool lineEnd);

  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::string bytes_;  // conversion buffer, reused
};

// Raises the run time's error for a failed open, read or write of `path` (errno `err`):
// 53 or 76 for a missing file or folder, 70 refused, 61 no room left (a full disk, a
// quota, a file larger than allowed), 57 a device error, 75 anything else.
[[noreturn]] void raiseFileError(int err, const std::filesystem::path& path, bool reading);
// Raises error 75 naming `path`, a symbolic link the program does not write through.
[[noreturn]] void raiseLinkRefused(const std::filesystem::path& path);

std::vector<std::string> readAllLines(const std::filesystem::path& path);
std::string readAllText(const std::filesystem::path& path);
// Replaces the file with the text (no line ends added) in one step (atomic_replace.h): a
// failure leaves the old file whole. A read-only file is refused (error 70). Every name
// written so is one the program gives its own files: a symbolic link there is replaced by
// the file (Links::Replace), and what it led to stays as it was.
void writeAllText(const std::filesystem::path& path, std::string_view utf8);
// Deletes the file (Kill). A file that is not there is no error; one that stays raises
// error 75.
void removeFile(const std::filesystem::path& path);

// Whether two file names are one name when case is not regarded (ASCII and the Latin
// letters of Windows-1252), as names are found on Windows.
bool sameNameNoCase(std::string_view a, std::string_view b);

// The entry of `folder` whose name equals `name` without regard to case (ASCII and
// Latin letters), the exact name preferred; nothing when there is none.
std::optional<std::filesystem::path> findFileNoCase(const std::filesystem::path& folder,
                                                    std::string_view name);

}  // namespace vordan::text
