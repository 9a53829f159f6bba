// Reading and writing the program's Windows-1252 text files.
#include "platform/text/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/text/atomic_replace.h"
#include "platform/text/encoding.h"
#include "platform/text/runtime_error.h"

namespace vordan::text {
namespace {

namespace fs = std::filesystem;

// The reader's buffer and readAllText's stack block both use this size; a longer line is gathered
// over several fills.
constexpr std::size_t kBlockSize = 64 * 1024;

// An empty parent means a bare name in the current folder, which counts as existing; an
// is_directory failure counts as missing.
bool folderExists(const fs::path& file) {
  const fs::path folder = file.parent_path();
  std::error_code ec;
  return folder.empty() || fs::is_directory(folder, ec);
}


std::FILE* openForReading(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) raiseFileError(errno, path, true);
  struct stat info {};
  // fopen can open a folder for reading, so fstat catches it and the stream is closed before error
  // 75 is raised.
  if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    raise(errors::PathFileAccess);
  }
  return file;
}

}  // namespace

[[noreturn]] void raiseFileError(int err, const fs::path& path, bool reading) {
  switch (err) {
    case ENOENT:
      // A missing name is "file not found" only when reading inside an existing folder; otherwise,
      // and always when writing, it is "path not found" (76).
      raise(reading && folderExists(path) ? errors::FileNotFound : errors::PathNotFound);
    case ENOTDIR:
      raise(errors::PathNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
      raise(errors::PermissionDenied);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      raise(errors::DiskFull);
    case EIO:
      raise(errors::DeviceIOError);
    case EMFILE:
    case ENFILE:
      raise(67);  // too many files
    default:
      // Any other errno, 0 included, becomes 75.
      raise(errors::PathFileAccess);
  }
}

[[noreturn]] void raiseLinkRefused(const fs::path& path) {
  throw RuntimeError(errors::PathFileAccess,
                     errorDescription(errors::PathFileAccess) + ": " + path.string() +
                         " è un collegamento ad un altro file e non viene scritto.");
}

// ---- TextReader ----

TextReader::TextReader(const fs::path& path) {
  buffer_.resize(kBlockSize);
  file_ = openForReading(path);
}

TextReader::~TextReader() {
  if (file_ != nullptr) std::fclose(file_);
}

// Refills from the buffer's start, dropping consumed bytes; zero bytes with no stream error means
// the end of the file.
bool TextReader::fill() const {
  pos_ = 0;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (end_ == 0 && std::ferror(file_)) raise(errors::DeviceIOError);
  return end_ > 0;
}

// May read a block ahead, which is why the buffer fields are mutable and a const eof() can call
// fill().
bool TextReader::eof() const { return pos_ == end_ && !fill(); }

std::string TextReader::readLine() {
  if (eof()) raise(errors::InputPastEndOfFile);
  raw_.clear();
  for (;;) {
    if (pos_ == end_ && !fill()) break;  // a last line without its end
    const char* const begin = buffer_.data() + pos_;
    const char* const stop = buffer_.data() + end_;
    const char* p = begin;
    while (p != stop && *p != '\n' && *p != '\r') ++p;
    raw_.append(begin, p);
    pos_ += static_cast<std::size_t>(p - begin);
    // The block ended mid-line: keep collecting from the next one.
    if (p == stop) continue;
    // Steps past the CR or LF just found; either alone ends the line.
    ++pos_;
    // CR LF is one line end, also when the LF starts the next block.
    if (*p == '\r' && (pos_ < end_ || fill()) && buffer_[pos_] == '\n') ++pos_;
    break;
  }
  return fromWindows1252(raw_);
}

// ---- TextWriter ----

TextWriter::TextWriter(const fs::path& path, Mode mode) : path_(path) {
  // O_NOFOLLOW makes open fail with ELOOP at a symbolic link, turned into the link-refused error
  // below; 0666 is narrowed by the umask.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (mode == Mode::Append ? O_APPEND : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0 && errno == ELOOP) raiseLinkRefused(path);
  if (fd < 0) raiseFileError(errno, path, false);
  file_ = ::fdopen(fd, mode == Mode::Append ? "ab" : "wb");
  if (file_ == nullptr) {
    // errno is saved because close may overwrite it.
    const int err = errno;
    ::close(fd);
    raiseFileError(err, path, false);
  }
  struct stat info {};
  if (fstat(fileno(file_), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file_);
    file_ = nullptr;
    raise(errors::PathFileAccess);
  }
}

TextWriter::~TextWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

void TextWriter::write(std::string_view utf8, bool lineEnd) {
  // After close() the writer holds no file, so any further write raises 52.
  if (file_ == nullptr) raise(errors::BadFileNameOrNumber);
  bytes_.clear();
  detail::appendWindows1252FromUtf8(bytes_, utf8);
  if (lineEnd) bytes_ += "\r\n";
  if (std::fwrite(bytes_.data(), 1, bytes_.size(), file_) != bytes_.size()) {
    raiseFileError(errno, path_, false);
  }
}

void TextWriter::printLine(std::string_view utf8) { write(utf8, true); }
void TextWriter::print(std::string_view utf8) { write(utf8, false); }

void TextWriter::close() {
  if (file_ == nullptr) return;
  // file_ is cleared first so the destructor never closes again even when this raises; the flush's
  // errno is kept across fclose, and a flush failure is reported before a close failure.
  std::FILE* file = file_;
  file_ = nullptr;
  const bool flushed = std::fflush(file) == 0;
  const int err = errno;
  const bool closed = std::fclose(file) == 0;
  if (!flushed) raiseFileError(err, path_, false);
  if (!closed) raiseFileError(errno, path_, false);
}

// ---- whole files ----

std::vector<std::string> readAllLines(const fs::path& path) {
  TextReader reader(path);
  std::vector<std::string> lines;
  while (!reader.eof()) lines.push_back(reader.readLine());
  return lines;
}

std::string readAllText(const fs::path& path) {
  std::FILE* file = openForReading(path);
  std::string bytes;
  char block[kBlockSize];
  std::size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, n);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) raise(errors::DeviceIOError);
  return fromWindows1252(bytes);
}

void writeAllText(const fs::path& path, std::string_view utf8) {
  std::string bytes;
  detail::appendWindows1252FromUtf8(bytes, utf8);
  // The error_code's value is handed on as an errno.
  if (const std::error_code ec = replaceFile(path, bytes, Links::Replace))
    raiseFileError(ec.value(), path, false);
}

void removeFile(const fs::path& path) {
  std::error_code ec;
  // A missing file is no error for fs::remove, so only a failed deletion raises.
  fs::remove(path, ec);
  if (ec) raise(errors::PathFileAccess);
}

}  // namespace vordan::text
