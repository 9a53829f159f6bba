/*
 * Turns failure-mode names into Guasto values, reads a fixture's per-service mode lines into a
 * map, and picks the mode that applies to one service. The line reader trims blanks, skips empty
 * and ";" lines, and stops at the first bad line.
 */
#include "guasti.h"

namespace standin {

std::optional<Guasto> leggiGuasto(std::string_view nome) {
  if (nome == "nessuno") return Guasto::Nessuno;
  if (nome == "html") return Guasto::Html;
  if (nome == "errore") return Guasto::Errore;
  if (nome == "chiudi") return Guasto::Chiudi;
  if (nome == "lento") return Guasto::Lento;
  if (nome == "muto") return Guasto::Muto;
  return std::nullopt;
}

GuastiPerServizio leggiGuastiPerServizio(std::string_view testo) {
  GuastiPerServizio risultato;
  while (!testo.empty()) {
    const auto fine = testo.find_first_of("\r\n");
    std::string_view riga = testo.substr(0, fine);
    // This steps past just one of CR or LF, so "A=muto\r\nB=html" first yields "A=muto", then an
    // empty line that the check below skips, then "B=html".
    testo.remove_prefix(fine == std::string_view::npos ? testo.size() : fine + 1);
    while (!riga.empty() && riga.front() == ' ') riga.remove_prefix(1);
    while (!riga.empty() && riga.back() == ' ') riga.remove_suffix(1);
    // Only blanks are trimmed, so a line of tabs is not empty and gives an error.
    if (riga.empty() || riga.front() == ';') continue;
    const auto uguale = riga.find('=');
    const auto modo = uguale == std::string_view::npos ? std::nullopt
                                                       : leggiGuasto(riga.substr(uguale + 1));
    if (!modo) {
      risultato.errore = "riga non valida in guasti.txt: " + std::string(riga);
      // Returns at once: modes read from earlier lines stay in modi beside the error text.
      return risultato;
    }
    // emplace keeps the first line for a key that is repeated.
    risultato.modi.emplace(std::string(riga.substr(0, uguale)), *modo);
  }
  return risultato;
}

Guasto guastoDelServizio(const GuastiPerServizio& perServizio, Guasto generale,
                         const std::string& chiave) {
  const auto trovato = perServizio.modi.find(chiave);
  return trovato == perServizio.modi.end() ? generale : trovato->second;
}

}  // namespace standin
