// Reading and writing the program's Windows-1252 text files.
#include "platform/text/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#include "platform/text/encoding.h"
#include "platform/text/runtime_error.h"

namespace vordan::text {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBlockSize = 64 * 1024;

bool folderExists(const fs::path& file) {
  const fs::path folder = file.parent_path();
  std::error_code ec;
  return folder.empty() || fs::is_directory(folder, ec);
}

// The run time's error for a failed open, read or write.
[[noreturn]] void raiseFileError(int err, const fs::path& path, bool reading) {
  switch (err) {
    case ENOENT:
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
      raise(errors::DiskFull);
    case EIO:
      raise(errors::DeviceIOError);
    case EMFILE:
    case ENFILE:
      raise(67);  // too many files
    default:
      raise(errors::PathFileAccess);
  }
}

std::FILE* openForReading(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) raiseFileError(errno, path, true);
  struct stat info {};
  if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    raise(errors::PathFileAccess);
  }
  return file;
}

}  // namespace

// ---- TextReader ----

TextReader::TextReader(const fs::path& path) {
  buffer_.resize(kBlockSize);
  file_ = openForReading(path);
}

TextReader::~TextReader() {
  if (file_ != nullptr) std::fclose(file_);
}

bool TextReader::fill() const {
  pos_ = 0;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (end_ == 0 && std::ferror(file_)) raise(errors::DeviceIOError);
  return end_ > 0;
}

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
    if (p == stop) continue;
    ++pos_;
    // CR LF is one line end, also when the LF starts the next block.
    if (*p == '\r' && (pos_ < end_ || fill()) && buffer_[pos_] == '\n') ++pos_;
    break;
  }
  return fromWindows1252(raw_);
}

// ---- TextWriter ----

TextWriter::TextWriter(const fs::path& path, Mode mode) : path_(path) {
  file_ = std::fopen(path.c_str(), mode == Mode::Append ? "ab" : "wb");
  if (file_ == nullptr) raiseFileError(errno, path, false);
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

namespace {

fs::path temporaryBeside(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  fs::path temporary = path;
  temporary += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  return temporary;
}

bool writeFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

void writeAllText(const fs::path& path, std::string_view utf8) {
  std::string bytes;
  detail::appendWindows1252FromUtf8(bytes, utf8);
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) raise(errors::PathFileAccess);

  const fs::path temporary = temporaryBeside(path);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) raiseFileError(errno, path, false);
  bool ok = writeFully(fd, bytes);
  if (ok && existed) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    raiseFileError(err, path, false);
  }
}

}  // namespace vordan::text
