#pragma once
// Delete of a cost share on the form by document. It shares its guards, the flat-rate cap
// question and the give-back with the delete by activity; the neighbour shown afterwards is
// the one of the document's list (same document, item and sub-item), and when none is left
// the form says that every share of the document on that sub-item is gone. The give-back,
// the cap and the delete run in one transaction.
#include <string>

#include "shares/elimina_quota.h"
#include "shares/esito_quota.h"

namespace vordan::db {
class Connection;
}

namespace vordan::shares {

struct DatiEliminaQuotaDocumento {
  bool r1Stampato = false;         // gR1Stampato
  bool revisoreRichiesto = false;  // gRevisoreRichiesto
  std::string codGiustificativo;   // txtCodGiustificativo
  std::string progrGiustificativo; // lblProgrGiustificativo
  long idAttivita = 0;             // lblIdAttivita
  std::string codVoce;
  std::string codSottoVoce;
  std::string annualitaCIF;        // gAnnualitaCIF
  std::string grupOpe;
  std::string operatore;
};

// Fatto with the neighbour to show (0 when none is left, after the information message);
// Rifiutato after a guard's message; Rinunciato on No; Conflitto when the share was deleted
// or changed elsewhere meanwhile (message shown).
EsitoQuota EliminaQuotaDocumento(db::Connection& conn, const DatiEliminaQuotaDocumento& dati);

}  // namespace vordan::shares
