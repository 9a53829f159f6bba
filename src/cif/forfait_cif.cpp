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
  const Date oggi = text::Today();
  db::Transaction transazione(c);
  // Every existing flat-rate document is completed, however many operators own one; a
  // new one is added only when there is none, so a second operator's row never makes
  // the start-up add a duplicate of the current operator's. A row already complete is
  // not written again.
  const std::vector<long long> righe = cif::righeDocumentoCIF(c, cif::AnnualitaForfait);
  for (const long long riga : righe) {
    c.execute("UPDATE ElencoGiustif SET DataQuietanza = ?2 WHERE rowid = ?1"
              " AND DataQuietanza IS NULL",
              {riga, oggi});
    c.execute(
        "UPDATE ElencoGiustif SET PartnerCodFiscale = '', PartnerDenom = '' WHERE rowid = ?1"
        " AND (PartnerCodFiscale IS NOT '' OR PartnerDenom IS NOT '')",
        {riga});
  }
  if (righe.empty())
    cif::aggiungiDocumentoCIF(c, cif::AnnualitaForfait,
                              "Costi Indiretti di Funzionamento a Forfait", oggi, 0.0, 0.0);
  transazione.commit();
}

}  // namespace vordan
