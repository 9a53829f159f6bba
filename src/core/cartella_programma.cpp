/*
 * Decides and records the program folder, and maps file names into it. leggiRigaComando splits the
 * arguments, and risolviCartellaProgramma picks the folder from them, the environment or the
 * executable. impostaCartellaProgramma stores the folder in the shared state, so fileNelProgramma,
 * which reads that value, must run after it.
 */
#include "core/cartella_programma.h"

#include <algorithm>

#include "core/stato_globale.h"
#include "platform/text/textfile.h"

namespace vordan {

RigaComando leggiRigaComando(const std::vector<std::string>& argomenti) {
  RigaComando riga;
  for (std::size_t i = 0; i < argomenti.size(); ++i) {
    const std::string& a = argomenti[i];
    // A trailing --cartella with no value falls to the last branch and stays an argument; a
    // repeated option keeps the last folder given.
    if (a == "--cartella" && i + 1 < argomenti.size()) {
      riga.cartella = argomenti[++i];
    } else if (a.rfind("--cartella=", 0) == 0) {
      // 11 is the length of "--cartella=", so "--cartella=/opt/v" gives /opt/v.
      riga.cartella = a.substr(11);
    } else {
      if (!riga.argomenti.empty()) riga.argomenti += ' ';
      riga.argomenti += a;
    }
  }
  return riga;
}

std::filesystem::path risolviCartellaProgramma(const RigaComando& riga, const char* ambiente,
                                               const std::filesystem::path& eseguibile) {
  std::filesystem::path cartella;
  if (!riga.cartella.empty()) {
    cartella = riga.cartella;
  } else if (ambiente && *ambiente) {
    cartella = ambiente;
  } else {
    cartella = eseguibile.parent_path();
  }
  std::error_code ec;
  auto assoluta = std::filesystem::absolute(cartella, ec);
  // When absolute fails, the path is kept as given, only normalized.
  return (ec ? cartella : assoluta).lexically_normal();
}

void impostaCartellaProgramma(const std::filesystem::path& cartella) {
  std::string testo = cartella.string();
  while (testo.size() > 1 && testo.back() == '/') testo.pop_back();
  stato().gCartellaProgramma = testo + "/";
}

std::filesystem::path fileNelProgramma(const std::string& nome) {
  const std::filesystem::path cartella = stato().gCartellaProgramma;
  if (auto trovato = text::findFileNoCase(cartella, nome)) return *trovato;
  return cartella / nome;
}

std::string percorsoLocale(std::string percorso) {
  std::replace(percorso.begin(), percorso.end(), '\\', '/');
  return percorso;
}

}  // namespace vordan
