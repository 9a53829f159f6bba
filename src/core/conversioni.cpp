/*
 * Implements the null-safe conversions on top of the text runtime. The two text conversions share
 * comeNumeroOTesto and esitoInErrore, so they differ only in when a value is written as a date.
 * Both swaps of the decimal separator share sostituisciPrimo.
 */
#include "core/conversioni.h"

#include <exception>

#include "platform/text/convert.h"
#include "platform/text/format.h"

namespace vordan {

namespace {

constexpr std::string_view FormatoData = "dd/mm/yyyy";

std::string comeNumero(const Variant& valore) {
  std::string testo = text::Str(text::CDbl(valore));
  // Leading blanks of the Str text are dropped, and a text of blanks only gives "".
  const std::size_t inizio = testo.find_first_not_of(' ');
  return inizio == std::string::npos ? std::string() : testo.substr(inizio);
}

// Kinds "num" and "str"; any other kind gives "".
std::string comeNumeroOTesto(const Variant& valore, std::string_view tipo) {
  if (tipo == "num") return comeNumero(valore);
  if (tipo == "str") return text::CStr(valore);
  return "";
}

// Only a conversion that raised gets here: kind "str" then gives "" and every other kind gives
// "0".
std::string esitoInErrore(std::string_view tipo) { return tipo == "str" ? "" : "0"; }

// Swaps the first `da` in the characters before the last one for `a`.
std::string sostituisciPrimo(std::string testo, char da, char a) {
  if (testo.empty()) return testo;
  // The last character is left out of the search: "12," stays "12,", while "1,2," becomes "1.2,".
  const std::size_t trovato = std::string_view(testo).substr(0, testo.size() - 1).find(da);
  if (trovato != std::string::npos) testo[trovato] = a;
  return testo;
}

}  // namespace

std::string ConvertiInTesto(const Variant& valore, std::string_view tipo) {
  try {
    if (valore.isNull()) return "";
    if (valore.isDate()) return text::Format(valore.asDate(), FormatoData);
    return comeNumeroOTesto(valore, tipo);
  } catch (const std::exception&) {
    return esitoInErrore(tipo);
  }
}

std::string ConvertiInTestoPerTipo(const Variant& valore, std::string_view tipo) {
  try {
    if (valore.isNull()) return "";
    if (tipo == "date") return valore.isDate() ? text::Format(valore.asDate(), FormatoData) : "";
    return comeNumeroOTesto(valore, tipo);
  } catch (const std::exception&) {
    return esitoInErrore(tipo);
  }
}

std::string TestoOVuoto(const Variant& valore) {
  return valore.isNull() || valore.isEmpty() ? std::string() : text::CStr(valore);
}

double ConvertiInNumero(const Variant& valore) {
  if (valore.isNull() || valore.isEmpty()) return 0.0;
  return text::CDbl(valore);
}

std::string ConvertiVirgolaInPunto(std::string_view testo) {
  return sostituisciPrimo(std::string(testo), ',', '.');
}

std::string ConvertiPuntoInVirgola(const Variant& valore) {
  // A string is swapped as it stands; any other value goes through CStr first.
  return sostituisciPrimo(valore.isString() ? valore.asString() : text::CStr(valore), '.', ',');
}

}  // namespace vordan
