/*
 * Deletes the super-journal files that a killed two-file transaction leaves beside a database. The
 * public function scans the database's folder, keeps names that pass the prefix-and-hex test, and
 * removes only regular files. When the path is a link to a different file, it then repeats the
 * scan beside that file.
 */
#include "core/super_giornali.h"

#include <string>
#include <system_error>

#include "platform/text/atomic_replace.h"

namespace vordan {

namespace fs = std::filesystem;

namespace {

bool superGiornaleDi(const std::string& nome, const std::string& baseDati) {
  const std::string prefisso = baseDati + "-mj";
  if (nome.compare(0, prefisso.size(), prefisso) != 0) return false;
  const std::string cifre = nome.substr(prefisso.size());
  if (cifre.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) return false;
  // For example, "base-mj1A2B3C4D" (eight hex digits) matches. A nine-digit suffix matches only
  // when the character at index 6 is '9'. An empty suffix fails on its length.
  return cifre.size() == 8 || (cifre.size() == 9 && cifre[6] == '9');
}

void rimuoviAccantoA(const fs::path& baseDati) {
  const std::string nome = baseDati.filename().string();
  const fs::path cartella = baseDati.has_parent_path() ? baseDati.parent_path() : fs::path(".");
  std::error_code ec;
  // An error in opening or advancing the directory ends the scan without a report. Each removal's
  // error is ignored, so one file that cannot be deleted does not stop the others.
  for (fs::directory_iterator voce(cartella, ec), fine; !ec && voce != fine; voce.increment(ec)) {
    std::error_code ignorato;
    if (superGiornaleDi(voce->path().filename().string(), nome) && voce->is_regular_file(ignorato))
      fs::remove(voce->path(), ignorato);
  }
}

}  // namespace

void RimuoviSuperGiornali(const fs::path& baseDati) {
  rimuoviAccantoA(baseDati);
  const fs::path reale = text::linkTarget(baseDati);
  if (reale != baseDati) rimuoviAccantoA(reale);
}

}  // namespace vordan
