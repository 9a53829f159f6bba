#pragma once
// Delete of a cost share by activity, and the checks that New and Modify make before they
// open an edit mode. The delete gives the share's amount back to its document, keeps the
// activity's flat-rate CIF share within 20% of the direct costs left, and deletes the share,
// all in one transaction.
#include <string>

#include "shares/esito_quota.h"

namespace vordan::db {
class Connection;
}

namespace vordan::shares {

// The dossier locks and the view, as the form by activity knows them.
struct VincoliPratica {
  bool vistaForfait = false;  // optCIFsi selected and gAnnualitaCIF "0000"
  bool r1Stampato = false;     // gR1Stampato
  bool revisoreRichiesto = false;  // gRevisoreRichiesto
};

// New: flat-rate view, R1 sent, auditor requested. Shows the refusal; Fatto when New may go on.
EsitoQuota VerificaVincoliNuova(const VincoliPratica& vincoli);

// Modify: flat-rate view, empty list, the share's TXconR1, auditor requested, and the
// question on a recognised amount (Rinunciato on No).
struct QuotaCorrente {
  bool listaVuota = false;
  bool txConR1 = false;
  bool riconosciutoPresente = false;  // RiconosciutoQuotaParte not Null
};
EsitoQuota VerificaVincoliModifica(const VincoliPratica& vincoli, const QuotaCorrente& quota);

// The new CIF share New prepares: "InserzioneCIF" (pool of a year) or "InserzioneCIF a
// Forfait" (flat rate). The refusals of the duplicate, the wrong item, the pool without
// availability and the activity without direct costs are shown here.
struct DatiNuovaCIF {
  std::string grupOpe;
  std::string operatore;
  long idAttivita = 0;
  std::string codVoce;
  std::string codSottoVoce;
  std::string annualitaCIF;  // gAnnualitaCIF before the flat-rate switch
  bool optCIFsi = false;
  bool voceCIFSelezionata = true;  // VerificaVoceCIFSelezionata
  std::string voceCIF;             // VoceCIF, SottoVoceCIF for the wrong-item message
  std::string sottoVoceCIF;
  std::string sceltaForfaitPratica;
  int codDiret = 0;
  std::string annGest;
};
struct NuovaQuotaCIF {
  EsitoQuota esito;          // Fatto when the edit mode opens
  bool riabilitaOpzioniCIF = false;  // the duplicate refusal enables optCIFsi/optCIFno again
  std::string modoForm;      // "InserzioneCIF" or "InserzioneCIF a Forfait"
  std::string annualitaCIF;  // the year to keep in gAnnualitaCIF ("0000" for the flat rate)
  double importoMassimo = 0; // ImportoMassimoCIF
  std::string descrizione;   // txt_Giustif
};
NuovaQuotaCIF PreparaNuovaQuotaCIF(db::Connection& conn, const DatiNuovaCIF& dati);

// What Delete needs of the form.
struct DatiEliminaQuota {
  VincoliPratica vincoli;
  std::string codGiustificativo;  // txtCodGiustificativo
  std::string progrGiustificativo;  // txtProgrGiustificativo
  std::string importoEuro;        // txt_importoEuro (the share's amount as shown)
  bool optCIFno = true;           // the flat-rate re-cap only in the direct-cost view
  long idAttivita = 0;
  std::string codVoce;
  std::string codSottoVoce;
  std::string annualitaCIF;  // gAnnualitaCIF, for the pool recomputation
  std::string grupOpe;
  std::string operatore;
};
// Fatto with the neighbour to show (0 when none is left: the form clears its fields and
// "La quota parte è stata cancellata." has been shown). The amount given back and the cap
// are the stored ones, re-read inside the transaction.
EsitoQuota EliminaQuotaAttivita(db::Connection& conn, const DatiEliminaQuota& dati);

// A credit note of the document has a share on the same activity, item and sub-item.
bool VerificaQuotaNotaAccredito(db::Connection& conn, const std::string& progrGiustificativo,
                                long idAttivita, const std::string& codVoce,
                                const std::string& codSottoVoce);

}  // namespace vordan::shares
