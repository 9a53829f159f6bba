/*
 * Judges a tax code's shape by its length: 16 characters are checked place by place against the
 * table of where a digit may stand, and 11 characters only for the absence of letters. The
 * reference check first sends numeric text to the 11-length rule and turns a refusal into its
 * message.
 */
#include "documents/codice_fiscale.h"

#include "platform/text/convert.h"

namespace vordan::documents {

namespace {

bool lettera(char c) { return c >= 'A' && c <= 'Z'; }
bool cifra(char c) { return c >= '0' && c <= '9'; }

// For each of the 16 places: whether a digit may stand there (a letter always may).
constexpr bool CifraAmmessa[16] = {false, false, false, false, false, false, true, true,
                                   false, true,  true,  false, true,  true,  true, false};

}  // namespace

bool VerificaCodiceFiscale(std::string_view codice) {
  if (codice.size() == 16) {
    for (std::size_t i = 0; i < 16; ++i) {
      const char c = codice[i];
      // E.g. "AAAAAA00A00A000A" passes; a digit at place 0, where the table says false, fails.
      if (!lettera(c) && !(CifraAmmessa[i] && cifra(c))) return false;
    }
    return true;
  }
  if (codice.size() == 11) {
    for (char c : codice)
      if (lettera(c)) return false;
    return true;
  }
  return false;
}

std::optional<std::string> ControllaCodiceFiscaleRiferimento(std::string_view codice) {
  if (text::IsNumeric(Variant(std::string(codice)))) {
    if (codice.size() != 11) return "Attenzione: una partita iva deve essere composta di 11 cifre";
    return std::nullopt;
  }
  if (!VerificaCodiceFiscale(codice))
    return "Attenzione: formato del CODICE FISCALE del RIFERIMENTO non valido";
  return std::nullopt;
}

}  // namespace vordan::documents
