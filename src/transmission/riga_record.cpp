/*
 * Turns database values into field text and fields into lines of the transmission file. A date may
 * arrive as a date value or as ISO text, so both date helpers go through one parser.
 */
#include "transmission/riga_record.h"

#include <cmath>
#include <optional>

#include "core/conversioni.h"
#include "platform/db/iso_date.h"
#include "platform/text/format.h"

namespace vordan::transmission {

namespace {

// Only a date value or a text is tried; every other type counts as no date.
std::optional<Date> comeData(const Variant& valore) {
  if (valore.isDate()) return valore.asDate();
  if (valore.isString()) return db::fromIsoText(valore.asString());
  return std::nullopt;
}

}  // namespace

std::string RecordCancelletto(const std::vector<std::string>& campi) {
  std::string riga;
  AccodaRecordCancelletto(riga, campi);
  return riga;
}

void AccodaRecordCancelletto(std::string& testo, const std::vector<std::string>& campi) {
  // Reserves two characters for the outer '#' and three per field, one more than the separators
  // need. For {"G","12"} that is 11 for the 8 characters of "#G#,#12#"; an empty list gives "##".
  std::size_t lunghezza = 2;
  for (const auto& c : campi) lunghezza += c.size() + 3;
  testo.reserve(testo.size() + lunghezza);
  testo += '#';
  for (std::size_t i = 0; i < campi.size(); ++i) {
    if (i) testo += "#,#";
    testo += campi[i];
  }
  testo += '#';
}

std::string TestoCampo(const Variant& valore) {
  if (valore.isNull() || valore.isEmpty()) return {};
  if (valore.isString()) return valore.asString();
  if (valore.isInteger()) return std::to_string(valore.asInteger());
  // True is written as -1, false as 0.
  if (valore.isBool()) return valore.asBool() ? "-1" : "0";
  if (valore.isDate()) return TestoData(valore);
  const double d = valore.asDouble();
  // A whole double below 9e15, where doubles still hold exact integers, is written as plain
  // digits: 42.0 gives "42". Fractional or larger values go through ConvertiInTesto.
  if (std::trunc(d) == d && std::fabs(d) < 9.0e15) return std::to_string(static_cast<long long>(d));
  return ConvertiInTesto(valore, "num");
}

bool valoreData(const Variant& valore) { return comeData(valore).has_value(); }

std::string TestoData(const Variant& valore) {
  const auto data = comeData(valore);
  if (!data) return {};
  return text::Format(*data, "dd/mm/yyyy");
}

std::string TestoImporto(double euro) {
  // Format may use a comma: 1234.5 can come out as "1234,50" and is turned into "1234.50".
  return ConvertiVirgolaInPunto(text::Format(euro, "###########0.00"));
}

}  // namespace vordan::transmission
