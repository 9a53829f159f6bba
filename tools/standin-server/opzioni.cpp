/*
 * Parses the command-line arguments as name/value pairs into Opzioni, stopping at the first
 * problem with its message. Each option can be repeated, and the last value wins.
 */
#include "opzioni.h"

#include <charconv>

namespace standin {

OpzioniLette leggiOpzioni(const std::vector<std::string>& argomenti) {
  OpzioniLette letto;
  Opzioni& o = letto.opzioni;
  for (std::size_t i = 0; i < argomenti.size(); ++i) {
    const std::string& nome = argomenti[i];
    // Every option takes a value, so a trailing name with nothing after it is an error.
    if (i + 1 >= argomenti.size()) {
      letto.errore = "valore mancante per " + nome;
      return letto;
    }
    const std::string& valore = argomenti[++i];
    if (nome == "--porta") {
      int porta = -1;
      const auto [fine, ec] = std::from_chars(valore.data(), valore.data() + valore.size(), porta);
      // from_chars accepts neither blanks nor "+", and the end check rejects text such as "80x".
      // Port 0 passes.
      if (ec != std::errc{} || fine != valore.data() + valore.size() || porta < 0 ||
          porta > 65535) {
        letto.errore = "porta non valida: " + valore;
        return letto;
      }
      o.porta = porta;
    } else if (nome == "--fixture") {
      o.fixture = valore;
    } else if (nome == "--stato") {
      if (valore.empty()) {
        letto.errore = "file di stato non indicato";
        return letto;
      }
      o.stato = valore;
    } else if (nome == "--guasto") {
      const auto guasto = leggiGuasto(valore);
      if (!guasto) {
        letto.errore = "guasto sconosciuto: " + valore;
        return letto;
      }
      o.guasto = *guasto;
    } else {
      letto.errore = "opzione sconosciuta: " + nome;
      return letto;
    }
  }
  // The default porta of -1 stands for a missing --porta, and an empty fixture path for a missing
  // --fixture.
  if (o.porta < 0) letto.errore = "manca --porta";
  else if (o.fixture.empty()) letto.errore = "manca --fixture";
  return letto;
}

}  // namespace standin
