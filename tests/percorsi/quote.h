#pragma once
// Cost shares for the roads that need a dossier with shares (export, prints, maintenance):
// saved through the program's own save of a share by activity, as its form saves them.
#include <functional>
#include <string>

#include "percorso.h"
#include "shares/salva_quota.h"

namespace vordan::percorsi {

// A share of `euro` ("1000,00") of the document `progr` on the activity `idAttivita`, on
// the first expense item of the working directive that is no CIF item and its first
// sub-item. Asserts that it was saved.
// What the form by activity holds for that share when Save is pressed, the document's
// remaining amount as the form shows it.
void datiQuotaSuAttivita(Percorso& percorso, const std::string& progr, long idAttivita,
                         const std::string& euro, shares::DatiQuotaAttivita& dati);
void quotaSuAttivita(Percorso& percorso, const std::string& progr, long idAttivita,
                     const std::string& euro);

// Method "documents on the activities" through the main window's share command: `lavoro`
// done in the activity form, which is then left by its exit.
void finestraQuotePerAttivita(Percorso& percorso, const std::function<void(forms::Form&)>& lavoro);

// In the next showing of the documents' picker: the document `progr` of type `tipo`
// chosen and confirmed.
void scegliDocumentoNelPicker(Percorso& percorso, const std::string& tipo, const std::string& progr);

// The demo documents entered through the register of the working dossier.
void documentiDemoDalRegistro(Percorso& percorso);

// The working dossier with the demo documents entered through the register, and a share
// of each ordinary document and of the credit note on the dossier's first activity.
void praticaConDocumentiEQuote(Percorso& percorso);

// What breaks the accounts: the documents whose remaining amount is not their total less
// their shares, and the shares whose document or activity is gone.
Righe contiStorti(Percorso& percorso);

// A road on the first demo dossier, chosen at the first start, with the demo documents and
// their shares.
class PercorsoConQuote : public Percorso {
 protected:
  void SetUp() override;
  fs::path baseDati() const { return demo() / "Quinterell.mdb"; }
  // The folder the roads export and back up to.
  fs::path uscita() const { return demo() / "uscita"; }
  // The accounts as a whole: every document with its remaining amount, the shares of the
  // working dossier and of the head office.
  Righe conti();
};

// A road on one demo dossier (the parameter) with the demo documents and their shares,
// chosen as the working one after every dossier was downloaded: another lead's dossier
// brings no expense items of its directive, the operator's own dossiers do.
class PercorsoSuPraticaConQuote : public Percorso, public ::testing::WithParamInterface<PraticaDemo> {
 protected:
  void SetUp() override;
};

}  // namespace vordan::percorsi
