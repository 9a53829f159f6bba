#include "core/sposta_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/text/atomic_replace.h"
#include "platform/text/file_descriptor.h"
#include "platform/text/runtime_error.h"

namespace vordan {
namespace fs = std::filesystem;

long NumeroErroreFile(const std::error_code& ec) {
  if (ec == std::errc::permission_denied || ec == std::errc::read_only_file_system) return errors::PermissionDenied;
  if (ec == std::errc::no_such_file_or_directory) return errors::PathNotFound;
  // No room left (the disk, the user's quota, the largest file allowed): told as such,
  // as the export tells it, so the user knows what to free.
  if (ec == std::errc::no_space_on_device || ec == std::errc::file_too_large ||
      ec == std::error_condition(EDQUOT, std::generic_category()))
    return errors::DiskFull;
  return errors::PathFileAccess;
}

void SollevaErroreFile(const std::error_code& ec, const fs::path& percorso) {
  const long numero = NumeroErroreFile(ec);
  throw RuntimeError(numero, errorDescription(numero) + ": " + percorso.string());
}

void RimuoviSePresente(const fs::path& percorso) {
  std::error_code ec;
  fs::remove(percorso, ec);
  if (ec) SollevaErroreFile(ec, percorso);
}

namespace {

std::error_code erroreSistema() { return {errno, std::generic_category()}; }

// Byte for byte, reporting the write's own failure: the library's copy tells a disk that
// filled midway as a plain I/O error.
std::error_code copiaByte(const fs::path& origine, const fs::path& destinazione) {
  text::FileDescriptor da(::open(origine.c_str(), O_RDONLY | O_CLOEXEC));
  if (da.get() < 0) return erroreSistema();
  text::FileDescriptor a(::open(destinazione.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (a.get() < 0) return erroreSistema();
  std::vector<char> blocco(1 << 20);
  for (;;) {
    const ssize_t letti = ::read(da.get(), blocco.data(), blocco.size());
    if (letti < 0 && errno == EINTR) continue;
    if (letti < 0) return erroreSistema();
    if (letti == 0) break;
    for (ssize_t scritti = 0; scritti < letti;) {
      const ssize_t n = ::write(a.get(), blocco.data() + scritti, static_cast<std::size_t>(letti - scritti));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return erroreSistema();
      scritti += n;
    }
  }
  return a.close();
}

void creaCartellaDi(const fs::path& destinazione) {
  const fs::path cartella = destinazione.parent_path();
  std::error_code ec;
  if (cartella.empty() || fs::exists(cartella, ec)) return;
  fs::create_directory(cartella, ec);
  if (ec) SollevaErroreFile(ec, cartella);
}

}  // namespace

void CopiaSostituendo(const fs::path& origine, const fs::path& destinazione, text::Links collegamenti) {
  const std::error_code ec = text::replaceFileWith(
      destinazione, [&](const fs::path& temporaneo) { return copiaByte(origine, temporaneo); },
      collegamenti);
  if (ec) SollevaErroreFile(ec, destinazione);
}

void SpostaFile(const fs::path& origine, const fs::path& destinazione, text::Links collegamenti) {
  std::error_code ec;
  if (!fs::is_regular_file(origine, ec)) return;
  creaCartellaDi(destinazione);
  ec = text::renameIntoPlace(origine, destinazione, collegamenti);
  if (!ec) return;
  if (ec != std::errc::cross_device_link) SollevaErroreFile(ec, destinazione);
  // Another file system: the whole copy takes the target's place before the source goes.
  CopiaSostituendo(origine, destinazione, collegamenti);
  fs::remove(origine, ec);
  if (ec) SollevaErroreFile(ec, origine);
}

}  // namespace vordan
