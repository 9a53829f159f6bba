#include "transmission/file_export.h"

#include <cerrno>

#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "transmission/riga_record.h"

namespace vordan::transmission {

namespace {

long erroreFile(int numeroErrno) {
  switch (numeroErrno) {
    case ENOENT: return errors::PathNotFound;
    case EACCES:
    case EPERM: return errors::PermissionDenied;
    case ENOSPC: return errors::DiskFull;
    case EIO: return errors::DeviceIOError;
    default: return errors::PathFileAccess;
  }
}

bool soloAscii(const std::string& testo) {
  for (unsigned char c : testo)
    if (c >= 0x80) return false;
  return true;
}

constexpr std::size_t SogliaScrittura = 1 << 16;

}  // namespace

FileExport::FileExport(const std::filesystem::path& percorso, std::string numInstall)
    : numInstall_(std::move(numInstall)) {
  file_ = std::fopen(percorso.c_str(), "wb");
  if (!file_) raise(erroreFile(errno));
}

FileExport::~FileExport() {
  if (file_) std::fclose(file_);
}

void FileExport::scriviRecord(const std::vector<std::string>& campi) {
  const std::string riga = RecordCancelletto(campi);
  ++righe_;
  if (soloAscii(riga)) {
    buffer_ += riga;
  } else {
    const std::string byte = text::toWindows1252(riga);
    if (text::fromWindows1252(byte) != riga) annotaCaratteriPersi(campi);
    buffer_ += byte;
  }
  buffer_ += "\r\n";
  if (buffer_.size() >= SogliaScrittura) {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
      raise(erroreFile(errno));
    buffer_.clear();
  }
}

void FileExport::annotaCaratteriPersi(const std::vector<std::string>& campi) {
  std::string chiave;
  for (std::size_t i = 0; i < campi.size() && i < 4; ++i) chiave += (i ? " " : "") + campi[i];
  avvisi_.push_back("riga " + std::to_string(righe_) + " (" + chiave + ")");
}

void FileExport::chiudi() {
  std::FILE* f = file_;
  file_ = nullptr;
  const bool scritto = std::fwrite(buffer_.data(), 1, buffer_.size(), f) == buffer_.size();
  const int errore = errno;
  buffer_.clear();
  const bool chiuso = std::fclose(f) == 0;
  if (!scritto) raise(erroreFile(errore));
  if (!chiuso) raise(erroreFile(errno));
}

}  // namespace vordan::transmission
