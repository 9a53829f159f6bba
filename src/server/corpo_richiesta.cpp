/*
 * Builds request bodies: CodificaValore turns a value into Windows-1252 bytes and percent-encodes
 * those daCodificare picks. CorpoRichiesta joins the pairs with "&", and CorpoPonte puts the
 * service address and "?" before them and the encoded token after.
 */
#include "server/corpo_richiesta.h"

#include "platform/text/textfile.h"

namespace vordan {

namespace {

bool daCodificare(unsigned char c) {
  switch (c) {
    case '&': case '=': case '+': case '%': case '#': case ' ':
      return true;
    default:
      return c < 0x20 || c >= 0x7F;
  }
}

}  // namespace

std::string CodificaValore(std::string_view valore) {
  static constexpr char cifre[] = "0123456789ABCDEF";
  const std::string byte1252 = text::toWindows1252(valore);
  std::string codificato;
  codificato.reserve(byte1252.size());
  for (const char carattere : byte1252) {
    const auto c = static_cast<unsigned char>(carattere);
    if (!daCodificare(c)) {
      codificato += carattere;
      continue;
    }
    codificato += '%';
    // Each picked byte becomes "%" and two uppercase hex digits: "&" (0x26) gives "%26", a blank
    // gives "%20".
    codificato += cifre[c >> 4];
    codificato += cifre[c & 0x0F];
  }
  return codificato;
}

std::string CorpoRichiesta(const ParametriRichiesta& parametri) {
  std::string corpo;
  for (const auto& [nome, valore] : parametri) {
    // "&" goes only between pairs, so an empty list gives an empty body.
    if (!corpo.empty()) corpo += '&';
    corpo += nome;
    corpo += '=';
    corpo += CodificaValore(valore);
  }
  return corpo;
}

std::string CorpoPonte(std::string_view indirizzoServizio, const ParametriRichiesta& parametri,
                       const std::string* token) {
  std::string corpo(indirizzoServizio);
  corpo += '?';
  corpo += CorpoRichiesta(parametri);
  if (token) corpo += "&morna_id=" + CodificaValore(*token);
  return corpo;
}

}  // namespace vordan
