/*
 * Buffers export records in memory and writes them to the open file in blocks of at least 64 KiB,
 * with the remainder going out in chiudi. Each record is appended by AccodaRecordCancelletto and
 * converted to Windows-1252 only when it holds a byte above 0x7F; a conversion that does not come
 * back equal notes the line in avvisi_.
 */
#include "transmission/file_export.h"

#include <cerrno>
#include <string_view>

#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "transmission/riga_record.h"

namespace vordan::transmission {

namespace {


bool soloAscii(std::string_view testo) {
  for (unsigned char c : testo)
    if (c >= 0x80) return false;
  return true;
}

// 1 << 16 is 65536 bytes: once the buffer reaches it, scriviRecord writes it all out and empties
// it.
constexpr std::size_t SogliaScrittura = 1 << 16;

}  // namespace

FileExport::FileExport(const std::filesystem::path& percorso, std::string numInstall)
    : percorso_(percorso), numInstall_(std::move(numInstall)) {
  file_ = std::fopen(percorso.c_str(), "wb");
  if (!file_) text::raiseFileError(errno, percorso_, false);
}

FileExport::~FileExport() {
  if (file_) std::fclose(file_);
}

void FileExport::scriviRecord(const std::vector<std::string>& campi) {
  ++righe_;
  // The line goes straight into the buffer; only a line with characters beyond ASCII is
  // taken out again to be converted.
  const std::size_t inizio = buffer_.size();
  AccodaRecordCancelletto(buffer_, campi);
  if (!soloAscii(std::string_view(buffer_).substr(inizio))) {
    const std::string riga = buffer_.substr(inizio);
    const std::string byte = text::toWindows1252(riga);
    // A line that does not come back equal from Windows-1252 has lost characters.
    if (text::fromWindows1252(byte) != riga) annotaCaratteriPersi(campi);
    buffer_.resize(inizio);
    buffer_ += byte;
  }
  buffer_ += "\r\n";
  if (buffer_.size() >= SogliaScrittura) {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
      text::raiseFileError(errno, percorso_, false);
    buffer_.clear();
  }
}

// The key is at most the first four fields joined by spaces: fields A, B, C, D, E on the seventh
// line give "riga 7 (A B C D)".
void FileExport::annotaCaratteriPersi(const std::vector<std::string>& campi) {
  std::string chiave;
  for (std::size_t i = 0; i < campi.size() && i < 4; ++i) chiave += (i ? " " : "") + campi[i];
  avvisi_.push_back("riga " + std::to_string(righe_) + " (" + chiave + ")");
}

void FileExport::chiudi() {
  std::FILE* f = file_;
  file_ = nullptr;
  const bool scritto = std::fwrite(buffer_.data(), 1, buffer_.size(), f) == buffer_.size();
  // errno is saved right after fwrite, before fclose can change it, so a write failure reports its
  // own error; the file is closed even when the write failed.
  const int errore = errno;
  buffer_.clear();
  const bool chiuso = std::fclose(f) == 0;
  if (!scritto) text::raiseFileError(errore, percorso_, false);
  if (!chiuso) text::raiseFileError(errno, percorso_, false);
}

}  // namespace vordan::transmission
