#include "server/indirizzo_servizio.h"

#include "core/cfileini.h"
#include "core/stato_globale.h"

namespace vordan {

std::string PercorsoServizio(std::string_view url) {
  constexpr std::size_t ottavoCarattere = 7;
  if (url.size() <= ottavoCarattere) return std::string(url);
  const auto barra = url.find('/', ottavoCarattere);
  if (barra == std::string_view::npos) return std::string(url);
  return std::string(url.substr(barra + 1));
}

std::string LeggiIndirizzo(const std::string& sezione, const std::string& chiave) {
  cFileINI& ini = fileINI();
  ini.setSezione(sezione);
  return ini.Leggi(chiave, "");
}

std::string LeggiIndirizzoServizio(const std::string& sezione, const std::string& chiave) {
  StatoGlobale& s = stato();
  s.gServizioURL = LeggiIndirizzo(sezione, chiave);
  s.gPercorsoServizio = PercorsoServizio(s.gServizioURL);
  return s.gServizioURL;
}

}  // namespace vordan
