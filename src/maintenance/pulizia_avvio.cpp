/*
 * Start-up cleanup: removes temporary files, the extraction folder and a leftover compaction copy,
 * plus super-journals when the database is held exclusively. It also discards or locates the
 * database saved before a restore.
 */
#include "maintenance/pulizia_avvio.h"

#include "core/super_giornali.h"
#include "maintenance/backup_zip.h"
#include "platform/db/compact.h"
#include "platform/text/atomic_replace.h"

namespace vordan::maintenance {

namespace fs = std::filesystem;

void PulisciFileAbbandonati(const fs::path& cartellaProgramma, const fs::path& baseDati, bool baseDatiEsclusiva) {
  text::removeAbandonedTemporariesIn(cartellaProgramma);
  // Resolves the link so the folder searched is the one holding the real database file. A path
  // with no parent gives an empty folder, which is skipped.
  const fs::path reale = text::linkTarget(baseDati);
  const fs::path cartellaBaseDati = reale.parent_path();
  if (!cartellaBaseDati.empty()) text::removeAbandonedTemporariesIn(cartellaBaseDati);
  // Failures are recorded in ec and ignored; a missing extraction folder is not an error.
  std::error_code ec;
  fs::remove_all(cartellaProgramma / CartellaEstrazione, ec);
  db::removeAbandonedCompaction(baseDati);
  if (baseDatiEsclusiva) RimuoviSuperGiornali(baseDati);
}

void ScartaBaseDatiPrimaDelRecupero(const fs::path& baseDati) {
  std::error_code ec;
  // Each removal has its own call, so a failure of the first one does not stop the second.
  fs::remove(BaseDatiPrimaDelRecupero(baseDati), ec);
  fs::remove(CopiaInCorso(baseDati), ec);  // a restore cut off before it was done
}

std::string AvvisoBaseDatiPrimaDelRecupero(const fs::path& baseDati) {
  const fs::path copia = BaseDatiPrimaDelRecupero(baseDati);
  std::error_code ec;
  // When there is no saved file, or its status cannot be read, the message gains nothing.
  if (!fs::is_regular_file(copia, ec)) return {};
  return "\r\n\r\nLa base dati sostituita dall'ultimo recupero è conservata nel file:\r\n" +
         copia.string();
}

}  // namespace vordan::maintenance
