#pragma once
// The cost shares of one document within the working dossier, as the form by document
// reads them: the dossier filter over QryRiepilogoR, the subtotals per item and sub-item of
// this workstation (SubTotaliQP rows under its IdPostazione; other workstations' rows are
// never touched) and the document's total. Stored amounts are added as they are, whatever
// the document's type.
#include <string>
#include <vector>

#include "platform/text/variant.h"

namespace vordan::db {
class Connection;
}

namespace vordan::shares {

// The working dossier and document a read of the form by document is limited to.
struct FiltroDocumentoPratica {
  std::string grupOpe;
  long operatore = 0;
  std::string progrGiustificativo;
  int codDiret = 0;
  std::string annGest, numPratica, numDetermina, dataDetermina;

  // "GrupOpe = ?1 AND ... AND DataDetermina = ?8", the parameters from `primo` on.
  std::string condizione(int primo = 1) const;
  std::vector<Variant> parametri() const;
};

// The filter of the working state for that document.
FiltroDocumentoPratica FiltroDaStato(const std::string& progrGiustificativo);

// Deletes the workstation's rows and writes one per item and sub-item of the document's
// shares: euro the sum of QuotaParteEuro, lire that sum converted and rounded to units,
// TotaleAnnualita 0. One transaction.
void RicostruisciSubTotaliDocumento(db::Connection& connessione, const FiltroDocumentoPratica& filtro,
                                    const std::string& postazione);

// The sum of the document's shares in lire (QuotaParte), 0 without shares.
double SommaQuoteGiustificativo(db::Connection& connessione, const FiltroDocumentoPratica& filtro);

}  // namespace vordan::shares
