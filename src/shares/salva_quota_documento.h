#pragma once
// The save of a cost share on the form by document: one document charged onto the activity
// picked for it. The checks that read the database and every write run in one transaction
// that re-reads the document's remaining amount: a share above what is stored now (another
// workstation charged part of the document since it was shown) is refused and nothing is
// written, so two workstations never allocate more than the document's total.
#include <string>

#include "shares/esito_quota.h"

namespace vordan::db {
class Connection;
}

namespace vordan::shares {

// What the form by document holds when Save is pressed.
struct DatiQuotaDocumento {
  std::string modoForm;              // ModoForm: "Inserzione" or "Modifica"
  std::string progrGiustificativo;   // lblProgrGiustificativo
  std::string codTipo;               // lblCodTipo ("4": credit note)
  std::string descrGiustificativo;   // lblDescr, lblData: the duplicate message
  std::string dataGiustificativo;
  long idAttivita = 0;               // lblIdAttivita (0 when no activity was picked)
  std::string progrAttivita;         // lblProgrAttivita, lblAnnoInizio, lblAccorp
  std::string annoInizio;
  std::string accorp;
  std::string codVoce;               // CodVoce, CodSottoVoce
  std::string codSottoVoce;
  std::string testoVoce;             // texts of CmbVocediSpesa, cmbSottoVocediSpesa
  std::string testoSottoVoce;
  bool voceCostoIndiretto = false;   // VerificaVoceCostoIndiretto of the form
  std::string importoLire;           // txt_importo
  std::string importoEuro;           // txt_importoEuro
  std::string quotaRimanenteEuro;    // txt_QuotaRimanenteEuro, as shown
  std::string codGiustificativo;     // txtCodGiustificativo (Modifica)
  double importoPrecedenteEuro = 0;  // ImportoPrecedenteEuro (Modifica)
  bool qpDelegata = false;           // ChkQPdelegata not unticked
  std::string annualitaCIF;          // gAnnualitaCIF
  std::string grupOpe;               // gGrupOpe, gOperatore
  std::string operatore;
  std::string valuta = "EURO";       // gValuta: which amount box takes the focus
};

// Checks and writes the share. Refusals are shown (the partner refusal without icon, the
// others with the critical icon) and answered Rifiutato with the control to focus; No to
// the flat-rate question answers Rinunciato (focus txt_importoEuro); a share to rewrite
// that another workstation changed or deleted shows the three-line conflict message and
// answers Conflitto. Fatto carries the share's CodGiustificativo. The head-office CIF pool
// of `annualitaCIF` is recomputed after the share is saved.
EsitoQuota SalvaQuotaDocumento(db::Connection& conn, const DatiQuotaDocumento& dati);

}  // namespace vordan::shares
