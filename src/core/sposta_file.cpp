#include "core/sposta_file.h"

#include <system_error>

#include "platform/text/atomic_replace.h"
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

void creaCartellaDi(const fs::path& destinazione) {
  const fs::path cartella = destinazione.parent_path();
  std::error_code ec;
  if (cartella.empty() || fs::exists(cartella, ec)) return;
  fs::create_directory(cartella, ec);
  if (ec) sollevaErroreFile(ec, cartella);
}

}  // namespace

void CopiaSostituendo(const fs::path& origine, const fs::path& destinazione) {
  const std::error_code ec =
      text::replaceFileWith(destinazione, [&](const fs::path& temporaneo) {
        std::error_code errore;
        fs::copy_file(origine, temporaneo, fs::copy_options::overwrite_existing, errore);
        return errore;
      });
  if (ec) sollevaErroreFile(ec, destinazione);
}

void SpostaFile(const fs::path& origine, const fs::path& destinazione) {
  std::error_code ec;
  if (!fs::is_regular_file(origine, ec)) return;
  creaCartellaDi(destinazione);
  ec = text::renameIntoPlace(origine, destinazione);
  if (!ec) return;
  if (ec != std::errc::cross_device_link) sollevaErroreFile(ec, destinazione);
  // Another file system: the whole copy takes the target's place before the source goes.
  CopiaSostituendo(origine, destinazione);
  fs::remove(origine, ec);
  if (ec) sollevaErroreFile(ec, origine);
}

}  // namespace vordan
