#include "core/risorse.h"

#include "core/cartella_programma.h"

namespace vordan {

namespace fs = std::filesystem;

fs::path cartellaRisorse(const std::string& tipo) {
  std::error_code ec;
  const fs::path nelProgramma = fileNelProgramma(tipo);
  if (fs::is_directory(nelProgramma, ec)) return nelProgramma;
  const fs::path neiSorgenti = fs::path(VORDAN_RISORSE_SORGENTI) / tipo;
  if (fs::is_directory(neiSorgenti, ec)) return neiSorgenti;
  return nelProgramma;
}

}  // namespace vordan
