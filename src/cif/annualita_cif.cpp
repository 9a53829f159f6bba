#include "cif/documenti_cif.h"
#include "cif/documento_cif.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"

namespace vordan {

namespace {

// A year is four digits, so the text maximum is the latest year. Null and "" are none.
std::string anno(const Variant& v) { return v.isString() ? v.asString() : std::string(); }

}  // namespace

std::string LeggiAnnualitaCIFMassima(const std::string& NumPratica) {
  db::Connection& c = connessione();
  const std::string annoQuote = anno(c.scalar(
      "SELECT max(AnnualitaCif) FROM GiustifCorsi WHERE ProgrGiustificativo = ?1"
      " AND IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?2)",
      {cif::ProgrDocumentoCIF, NumPratica}));
  if (!annoQuote.empty() && annoQuote != cif::AnnualitaForfait) return annoQuote;

  const std::string annoSede = anno(c.scalar("SELECT max(AnnualitaCif) FROM GiustifSede"));
  if (!annoSede.empty()) return annoSede;
  return "2005";
}

}  // namespace vordan
