// Delete of the activity form: the rules (EliminaQuotaAttivita, one transaction) and then
// the list reloaded on the neighbouring share, or emptied when none is left.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/stato_cerca.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/controls.h"
#include "shares/elimina_quota.h"
#include "shares/rendicon_form.h"

namespace vordan::shares {

// Passes the shown share's keys and amount, the flat-rate view and the printed/auditor locks to
// EliminaQuotaAttivita, then reloads the list according to its outcome.
void Rendicon::Cmd_Cancella_Click() {
  const StatoGlobale& s = stato();
  const auto letto = [](const QLineEdit* b) { return forms::fromQt(b->text()); };
  DatiEliminaQuota d;
  d.vincoli = {vistaForfait(), s.gR1Stampato, s.gRevisoreRichiesto};
  d.codGiustificativo = letto(txtCodGiustificativo);
  d.progrGiustificativo = letto(txtProgrGiustificativo);
  d.importoEuro = letto(txt_importoEuro);
  d.optCIFno = optCIFno->isChecked();
  d.idAttivita = statoCerca().gIdAttivita;
  d.codVoce = CodVoce;
  d.codSottoVoce = CodSottoVoce;
  d.annualitaCIF = s.gAnnualitaCIF;
  d.grupOpe = s.gGrupOpe;
  d.operatore = s.gOperatore;
  const EsitoQuota esito = EliminaQuotaAttivita(connessione(), d);
  // A conflict closes the form rather than reloading the list.
  if (esito.stato == EsitoQuota::Stato::Conflitto) {
    unload();
    return;
  }
  // Any other failure leaves the form and its list as they were.
  if (!esito.fatto()) return;
  // A code of 0 means no neighbouring share is left, so the reloaded list is empty and the share
  // boxes are cleared.
  if (esito.codGiustificativo == 0) {
    CaricaQuoteVoce();
    AzzeraCampi();
    lblStato->hide();
    maskDataQuietanza->hide();
  } else {
    // With MantieniPosizione set, the reload lands on the neighbour that EliminaQuotaAttivita
    // returned.
    CodQuotaCorrente = esito.codGiustificativo;
    MantieniPosizione = true;
    CaricaQuoteVoce();
  }
  // Both branches refresh the euro amounts after the list changes.
  AggiornaImportiEuro();
}

}  // namespace vordan::shares
