// The flat-rate CIF document: it carries the flat-rate shares of every activity, so it
// must exist before any is recorded; its own amounts stay zero.
#include <vector>

#include "cif/documenti_cif.h"
#include "cif/documento_cif.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/text/clock.h"

namespace vordan {

void CreaGiustificativoForfaitCIF() {
  db::Connection& c = connessione();
  const std::vector<Variant> chiave{cif::ProgrDocumentoCIF, cif::AnnualitaForfait};
  const Date oggi = text::Today();
  db::Transaction transazione(c);
  c.execute(
      "UPDATE ElencoGiustif SET DataQuietanza = ?3"
      " WHERE ProgrGiustificativo = ?1 AND AnnualitaCif = ?2 AND DataQuietanza IS NULL",
      {chiave[0], chiave[1], oggi});
  const bool esistenti = !c.scalar(
      "SELECT 1 FROM ElencoGiustif WHERE ProgrGiustificativo = ?1 AND AnnualitaCif = ?2 LIMIT 1",
      chiave).isNull();
  // Every existing flat-rate document is completed, however many operators own one; a
  // new one is added only when there is none, so a second operator's row never makes
  // the start-up add a duplicate of the current operator's. A row already complete is
  // not written again.
  if (esistenti)
    c.execute(
        "UPDATE ElencoGiustif SET PartnerCodFiscale = '', PartnerDenom = ''"
        " WHERE ProgrGiustificativo = ?1 AND AnnualitaCif = ?2"
        " AND (PartnerCodFiscale IS NOT '' OR PartnerDenom IS NOT '')",
        chiave);
  else
    cif::aggiungiDocumentoCIF(c, cif::AnnualitaForfait,
                              "Costi Indiretti di Funzionamento a Forfait", oggi, 0.0, 0.0);
  transazione.commit();
}

}  // namespace vordan
