/*
 * Cancels in two places: ControlloAnnullabile's state handler catches the cancelled transfer
 * before the window's own handler sees it, raises its flag and marks the reply state failed. The
 * wrappers built by Annullabili check that flag each time a request returns and throw, so the
 * change stops before its next request or write.
 */
#include "cif/annullo_richiesta_cif.h"

#include <utility>

#include "cif/richieste_scelta_cif.h"
#include "platform/transfer/transfer_errors.h"
#include "server/stato_richiesta.h"

namespace vordan::cif {

namespace {

// The wrapper keeps a reference to `controllo`, so the control must outlive every request built
// from it.
template <class R, class... A>
std::function<R(A...)> annullabile(const std::function<R(A...)>& richiesta,
                                   const ControlloAnnullabile& controllo) {
  return [richiesta, &controllo](A... argomenti) -> R {
    R esito = richiesta(argomenti...);
    // Checked after the request has returned, whatever it answered: a cancelled transfer's result
    // is never handed back to the change.
    if (controllo.annullata()) throw RichiestaAnnullata{};
    return esito;
  };
}

}  // namespace

bool TrasferimentoAnnullato(const StatoRichiesta& richiesta) {
  // A reply that succeeded is never taken as cancelled, whatever code it carries.
  return !richiesta.riuscita() && richiesta.codiceErrore == transfer::ErrOperationCancelled;
}

ControlloAnnullabile::ControlloAnnullabile(transfer::TransferControl& controllo,
                                           StatoRichiesta& richiesta)
    : transfer::ForwardingControl(controllo), richiesta_(richiesta) {}

// The handler installed on the wrapped control captures this object, so it is cleared before this
// object goes.
ControlloAnnullabile::~ControlloAnnullabile() { target().setStateChanged(nullptr); }

void ControlloAnnullabile::setStateChanged(std::function<void(int)> handler) {
  // An empty handler is passed on as a clear, not wrapped.
  if (!handler) {
    target().setStateChanged(nullptr);
    return;
  }
  target().setStateChanged([this, handler = std::move(handler)](int stato) {
    // Only a user's cancel gives this code: a request past its time limit ends with its own.
    if (stato == transfer::Error && target().responseCode() == transfer::ErrOperationCancelled) {
      // The window's handler is not called for this state, so the window shows no failure of its
      // own. The flag stays raised for the rest of the change.
      annullata_ = true;
      richiesta_.completata = false;
      richiesta_.codiceErrore = transfer::ErrOperationCancelled;
      return;
    }
    handler(stato);
  });
}

// Each request of the set goes through the same wrapper; a member not assigned here is left
// default in the result.
RichiesteSceltaCif Annullabili(const RichiesteSceltaCif& r, const ControlloAnnullabile& c) {
  RichiesteSceltaCif a;
  a.leggiFlagCentrale = annullabile(r.leggiFlagCentrale, c);
  a.scriviFlag = annullabile(r.scriviFlag, c);
  a.elencoPraticheStato40 = annullabile(r.elencoPraticheStato40, c);
  a.scaricaVerifica = annullabile(r.scaricaVerifica, c);
  a.scaricaVariazione = annullabile(r.scaricaVariazione, c);
  a.annoGestioneMax = annullabile(r.annoGestioneMax, c);
  a.dataInizioMinima = annullabile(r.dataInizioMinima, c);
  a.praticheA40AnnoMax = annullabile(r.praticheA40AnnoMax, c);
  a.praticheNonA40AnnoPrec = annullabile(r.praticheNonA40AnnoPrec, c);
  a.scriviSceltaConvenzioni = annullabile(r.scriviSceltaConvenzioni, c);
  a.sceltaPratica = annullabile(r.sceltaPratica, c);
  return a;
}

}  // namespace vordan::cif
