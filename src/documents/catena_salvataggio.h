#pragma once
// The save of the document editor ("Conferma"): the whole chain from the lock probes to the
// writing, over the texts of the editor's boxes as they stand. Refusals, questions and
// errors go through the run time; the chain answers how it ended and where the focus goes.
// The editor form only gathers its boxes into CampiFatture, calls SalvaFatture and acts on
// the answer (close, or move the focus).
#include <string>

#include "documents/documento.h"

namespace vordan::db {
class Connection;
}

namespace vordan::documents {

// The editor's boxes at the moment of the save, as texts (the names are the controls').
struct CampiFatture {
  std::string cmb_fattura;             // "1 - Fattura": the type code is its first two characters
  std::string txtProgrGiustificativo;  // "" for a new document
  std::string txtNumFattura;
  std::string MaskData;                // dd/mm/yyyy, or "" / "__/__/____" when empty
  std::string Txt_descr;
  std::string txt_Fornitore;
  std::string txtRiferimento_CodFisc;
  std::string txtImponibileTotEuro, txtIVATotEuro, txtAltriOneriEuro, txt_importoEuro;
  std::string txtImponibileTot, txtIVATot, txtAltriOneri, txt_importo;
  bool txtIVATotEuroAbilitato = true;        // a credit note's empty enabled VAT box becomes "0,00"
  bool txtAltriOneriEuroAbilitato = true;
  std::string CmbCodPag;                     // "4 - ...": the payment code is the text before "-"
  std::string TxtAltroPag;
  std::string maskDataQuietanza;
  bool ChkCostoIndirFunz = false;
  std::string txtPartnerCodFisc, txtPartnerDenom;
  std::string txtNumFatturaRif, txtDataRif, txtPartitaIvaRif_Acc;
  std::string lblChiaveFatturaRif;   // the reference invoice's key
  std::string lblImpTotFatturaRif;   // its total in euro
};

// Who saves: the operator, the dossier's choices and the document as the editor opened it.
struct ContestoSalvataggio {
  std::string grupOpe;
  long operatore = 0;
  bool nuovo = true;                    // gNuovoGiustificativo
  std::string progrGiustificativo;      // gProgrGiustificativo: "" for a new document
  const Documento* memorizzato = nullptr;  // the stored row as loaded; null for a new one
  std::string sceltaForfaitPratica;     // gSceltaForfaitPratica ("S": flat-rate CIF)
  std::string annualitaCIF;             // gAnnualitaCIF: the CIF pool recomputed after writing
};

enum class EsitoSalvataggio {
  Rifiutato,  // a refusal or a No: nothing written, the editor stays open
  Scritto,    // written: the editor closes with "CONFERMA"
  Conflitto,  // the row was changed by another workstation: the editor closes unconfirmed
  Errore      // any other failure, already shown: the editor stays open
};

struct RisultatoSalvataggio {
  EsitoSalvataggio esito = EsitoSalvataggio::Rifiutato;
  std::string fuoco;                // the control that gets the focus after a refusal ("" none)
  std::string progrGiustificativo;  // Scritto: the number written (new for an added document)
  std::string tipoGiustifSalvato;   // Scritto: the type entry of the saved document
};

// Runs the chain. `campi` is in and out: the chain may write boxes back (a credit note's
// empty VAT and other charges become "0,00"); the editor shows them again.
RisultatoSalvataggio SalvaFatture(db::Connection& c, CampiFatture& campi,
                                  const ContestoSalvataggio& contesto);

}  // namespace vordan::documents
