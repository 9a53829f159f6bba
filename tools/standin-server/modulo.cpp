/*
 * Decodes form-encoded bytes, splits a body into name/value pairs, takes a bridge body apart into
 * path and parameters, and reduces a path to a lower-cased service name. Modulo stores values as
 * decoded and trims blanks only when they are read.
 */
#include "modulo.h"

#include <algorithm>

namespace standin {
namespace {

// -1 marks a character that is not a hexadecimal digit. The escape check below relies on it.
int cifraEsadecimale(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string senzaBlanchiAgliEstremi(std::string testo) {
  const auto inizio = testo.find_first_not_of(' ');
  // A value made only of blanks comes back as "". Only ' ' is trimmed, not tabs.
  if (inizio == std::string::npos) return {};
  const auto fine = testo.find_last_not_of(' ');
  return testo.substr(inizio, fine - inizio + 1);
}

}  // namespace

std::string decodificaValore(std::string_view testo) {
  std::string risultato;
  risultato.reserve(testo.size());
  for (std::size_t i = 0; i < testo.size(); ++i) {
    const char c = testo[i];
    if (c == '+') {
      risultato += ' ';
    } else if (c == '%' && i + 2 < testo.size() && cifraEsadecimale(testo[i + 1]) >= 0 &&
               cifraEsadecimale(testo[i + 2]) >= 0) {
      // For example "%41" gives 4 * 16 + 1 = 65, and i then skips the two digits.
      risultato += static_cast<char>(cifraEsadecimale(testo[i + 1]) * 16 +
                                     cifraEsadecimale(testo[i + 2]));
      i += 2;
    } else {
      risultato += c;
    }
  }
  return risultato;
}

Modulo Modulo::leggi(std::string_view corpo) {
  Modulo modulo;
  if (!corpo.empty() && corpo.front() == '?') corpo.remove_prefix(1);
  while (!corpo.empty()) {
    const auto fine = corpo.find('&');
    const std::string_view coppia = corpo.substr(0, fine);
    const auto uguale = coppia.find('=');
    std::string nome = decodificaValore(coppia.substr(0, uguale));
    // A pair without "=" keeps its name with an empty value.
    std::string valore =
        uguale == std::string_view::npos ? std::string{} : decodificaValore(coppia.substr(uguale + 1));
    // A pair whose name is empty, such as "=x" or the gap in "a=1&&b=2", is dropped.
    if (!nome.empty()) modulo.valori_.emplace(std::move(nome), std::move(valore));
    if (fine == std::string_view::npos) break;
    corpo.remove_prefix(fine + 1);
  }
  return modulo;
}

std::optional<std::string> Modulo::valoreSePresente(const std::string& nome) const {
  const auto trovato = valori_.find(nome);
  if (trovato == valori_.end()) return std::nullopt;
  // Blanks are trimmed here on every read, not when the pair is stored.
  return senzaBlanchiAgliEstremi(trovato->second);
}

std::string Modulo::valore(const std::string& nome) const {
  return valoreSePresente(nome).value_or(std::string{});
}

RichiestaPonte leggiCorpoPonte(std::string_view corpo) {
  const auto domanda = corpo.find('?');
  std::string_view indirizzo = corpo.substr(0, domanda);
  RichiestaPonte richiesta;
  // Everything after the first "?" goes into parametri undecoded, including any later "?".
  if (domanda != std::string_view::npos) richiesta.parametri = std::string(corpo.substr(domanda + 1));
  // "scheme://host:port/path": the path starts at the first "/" after the host.
  if (const auto schema = indirizzo.find("://"); schema != std::string_view::npos) {
    indirizzo.remove_prefix(schema + 3);
    const auto barra = indirizzo.find('/');
    indirizzo = barra == std::string_view::npos ? std::string_view{} : indirizzo.substr(barra);
  }
  richiesta.percorso = std::string(indirizzo);
  return richiesta;
}

std::string nomeServizioDalPercorso(std::string_view percorso) {
  const auto barra = percorso.find_last_of('/');
  std::string nome(barra == std::string_view::npos ? percorso : percorso.substr(barra + 1));
  std::transform(nome.begin(), nome.end(), nome.begin(), [](unsigned char c) {
    // Only ASCII letters are lower-cased. Other bytes pass through unchanged.
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return nome;
}

}  // namespace standin
