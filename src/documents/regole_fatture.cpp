/*
 * Turns the editor's list entries into codes and maps a document type code, a payment entry and
 * the openers' names onto field states and a help topic. Every function reads only its arguments.
 */
#include "documents/regole_fatture.h"

#include "platform/text/trim.h"

namespace vordan::documents {

namespace {

std::string rifilato(std::string_view testo) { return std::string(text::trimBlanks(testo)); }

}  // namespace

// Only the first two characters are kept before trimming, so a one-digit code followed by a space,
// as in "1 - Fattura", trims to that digit.
std::string CodiceTipoVoce(std::string_view voce) { return rifilato(voce.substr(0, 2)); }

std::string CodicePagamentoVoce(std::string_view voce) {
  // With no "-" find returns npos and substr takes the whole entry, so an entry without a
  // separator is its own code.
  return rifilato(voce.substr(0, voce.find('-')));
}

std::optional<StatoTipoNuovo> RegoleTipoNuovo(std::string_view codiceTipo) {
  StatoTipoNuovo stato;
  if (codiceTipo == "1") {
    stato.numeroFattura = true;
    stato.costoIndiretto = true;
  } else if (codiceTipo == "2" || codiceTipo == "3") {
    stato.costoIndiretto = true;
    stato.svuotaNumero = true;
  } else if (codiceTipo == "4") {
    stato.numeroFattura = true;
    stato.notaAccredito = true;
    stato.svuotaRiferimentoSeSenzaNumero = true;
  } else {
    return std::nullopt;
  }
  return stato;
}

// Every code but "4", unknown ones included, leaves the box enabled.
bool CostoIndirettoAbilitatoEsistente(std::string_view codiceTipo) { return codiceTipo != "4"; }

bool NumeroFatturaAbilitato(std::string_view codiceTipo) {
  return codiceTipo == "1" || codiceTipo == "4";
}

std::optional<StatoPagamento> RegolaPagamento(std::string_view voce) {
  if (voce.empty()) return std::nullopt;
  // Only the code before the "-" is compared, so "5 - x" and "5" both enable the box.
  return StatoPagamento{CodicePagamentoVoce(voce) == "5"};
}

std::optional<std::size_t> VocePagamento(const std::vector<std::string>& voci,
                                         std::string_view codPag) {
  for (std::size_t i = 0; i < voci.size(); ++i)
    if (CodicePagamentoVoce(voci[i]) == codPag) return i;
  return std::nullopt;
}

long ArgomentoAiutoFatture(std::string_view chiamanteFatture, std::string_view chiamanteCerca) {
  // The register opener wins whatever chiamanteCerca holds; the picker's own caller is read only
  // when the opener is "CERCA".
  if (chiamanteFatture == "CERCADAMAIN") return 30000;
  if (chiamanteFatture != "CERCA") return 0;
  if (chiamanteCerca == "RENDICON") return 30600;
  if (chiamanteCerca == "RENDICONR") return 30700;
  return 0;
}

}  // namespace vordan::documents
