#include "core/sposta_file.h"

#include <cerrno>
#include <system_error>

#include "platform/text/runtime_error.h"

namespace vordan {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void sollevaErroreFile(const std::error_code& ec, const fs::path& percorso) {
  const long numero = (ec == std::errc::permission_denied || ec == std::errc::read_only_file_system)
                          ? errors::PermissionDenied
                      : ec == std::errc::no_such_file_or_directory ? errors::PathNotFound
                                                                   : errors::PathFileAccess;
  throw RuntimeError(numero, errorDescription(numero) + ": " + percorso.string());
}

fs::path temporaneoAccanto(const fs::path& destinazione) {
  return destinazione.parent_path() / (".~" + destinazione.filename().string() + ".tmp");
}

}  // namespace

void RinominaSostituendo(const fs::path& origine, const fs::path& destinazione) {
  std::error_code ec;
  fs::rename(origine, destinazione, ec);
  if (!ec) return;
  std::error_code ignorato;
  fs::remove(origine, ignorato);
  sollevaErroreFile(ec, destinazione);
}

void CopiaSostituendo(const fs::path& origine, const fs::path& destinazione) {
  const fs::path temporaneo = temporaneoAccanto(destinazione);
  std::error_code ec;
  fs::copy_file(origine, temporaneo, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    std::error_code ignorato;
    fs::remove(temporaneo, ignorato);
    sollevaErroreFile(ec, destinazione);
  }
  RinominaSostituendo(temporaneo, destinazione);
}

void SpostaFile(const fs::path& origine, const fs::path& destinazione) {
  std::error_code ec;
  if (!fs::is_regular_file(origine, ec)) return;
  const fs::path cartella = destinazione.parent_path();
  if (!cartella.empty() && !fs::exists(cartella, ec)) {
    fs::create_directory(cartella, ec);
    if (ec) sollevaErroreFile(ec, cartella);
  }
  fs::rename(origine, destinazione, ec);
  if (!ec) return;
  if (ec != std::errc::cross_device_link) sollevaErroreFile(ec, destinazione);
  // Another file system: copy beside the target, rename over it, then drop the source.
  CopiaSostituendo(origine, destinazione);
  fs::remove(origine, ec);
  if (ec) sollevaErroreFile(ec, origine);
}

}  // namespace vordan
