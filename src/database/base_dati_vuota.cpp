/*
 * Creates a database file only where no file exists yet and builds the structure in it. If the
 * building fails, the file is closed and deleted, and the error is thrown again.
 */
#include "database/base_dati_vuota.h"

#include <system_error>

#include "core/connessioni.h"
#include "database/crea_base_dati.h"
#include "platform/db/connection.h"
#include "platform/text/runtime_error.h"

namespace vordan {

namespace {
constexpr long FileGiaEsistente = 58;
}

void CreaBaseDatiVuota(const std::filesystem::path& percorso) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link counts as existing even when its target is
  // missing.
  if (std::filesystem::exists(std::filesystem::symlink_status(percorso, ec)))
    throw RuntimeError(FileGiaEsistente, errorDescription(FileGiaEsistente) + ": " + percorso.string());
  db::Connection connessione;
  connessione.open(percorso, PasswordBaseDati, db::Mode::Exclusive, db::Create::IfMissing);
  try {
    database::creaBaseDatiCorrente(connessione);
    connessione.close();
  } catch (...) {
    // Closed before removal because the connection holds the file open. The removal's own error is
    // ignored so that the first error is the one rethrown.
    connessione.close();
    std::filesystem::remove(percorso, ec);  // the file this call created, never another
    throw;
  }
}

}  // namespace vordan
