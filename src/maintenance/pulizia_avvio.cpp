#include "maintenance/pulizia_avvio.h"

#include "maintenance/backup_zip.h"
#include "platform/db/compact.h"
#include "platform/text/atomic_replace.h"

namespace vordan::maintenance {

namespace fs = std::filesystem;

namespace {

// The engine names a super-journal after the database: "-mj" and eight hexadecimal digits
// in its older versions; nine in the later ones, of which the seventh is always "9".
bool superGiornaleDi(const std::string& nome, const std::string& baseDati) {
  const std::string prefisso = baseDati + "-mj";
  if (nome.compare(0, prefisso.size(), prefisso) != 0) return false;
  const std::string cifre = nome.substr(prefisso.size());
  if (cifre.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) return false;
  return cifre.size() == 8 || (cifre.size() == 9 && cifre[6] == '9');
}

void rimuoviSuperGiornali(const fs::path& baseDati) {
  const std::string nome = baseDati.filename().string();
  const fs::path cartella = baseDati.has_parent_path() ? baseDati.parent_path() : fs::path(".");
  std::error_code ec;
  for (fs::directory_iterator voce(cartella, ec), fine; !ec && voce != fine; voce.increment(ec)) {
    std::error_code ignorato;
    if (superGiornaleDi(voce->path().filename().string(), nome) && voce->is_regular_file(ignorato))
      fs::remove(voce->path(), ignorato);
  }
}

}  // namespace

void PulisciFileAbbandonati(const fs::path& cartellaProgramma, const fs::path& baseDati, bool baseDatiEsclusiva) {
  text::removeAbandonedTemporariesIn(cartellaProgramma);
  const fs::path reale = text::linkTarget(baseDati);
  const fs::path cartellaBaseDati = reale.parent_path();
  if (!cartellaBaseDati.empty()) text::removeAbandonedTemporariesIn(cartellaBaseDati);
  std::error_code ec;
  fs::remove_all(cartellaProgramma / CartellaEstrazione, ec);
  db::removeAbandonedCompaction(baseDati);
  if (baseDatiEsclusiva) {
    // Beside the path the engine was given, and beside the file it leads to.
    rimuoviSuperGiornali(baseDati);
    if (reale != baseDati) rimuoviSuperGiornali(reale);
  }
}

void ScartaBaseDatiPrimaDelRecupero(const fs::path& baseDati) {
  std::error_code ec;
  fs::remove(BaseDatiPrimaDelRecupero(baseDati), ec);
  fs::remove(CopiaInCorso(baseDati), ec);  // a restore cut off before it was done
}

std::string AvvisoBaseDatiPrimaDelRecupero(const fs::path& baseDati) {
  const fs::path copia = BaseDatiPrimaDelRecupero(baseDati);
  std::error_code ec;
  if (!fs::is_regular_file(copia, ec)) return {};
  return "\r\n\r\nLa base dati sostituita dall'ultimo recupero è conservata nel file:\r\n" +
         copia.string();
}

}  // namespace vordan::maintenance
