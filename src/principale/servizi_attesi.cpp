#include "principale/servizi_attesi.h"

#include "cif/scelta_cif.h"
#include "cif/servizi_cif.h"
#include "cif/variazione_scelta_cif.h"
#include "server/controllo_trasferimento.h"
#include "server/morna.h"
#include "server/stato_richiesta.h"
#include "platform/transfer/transfer_control.h"
#include "principale/selezion.h"
#include "platform/forms/runtime.h"

namespace vordan {

void MostraSelezion() {
  Selezion selezion;
  forms::runTime().showModal(selezion);
}

void EseguiVariazioneSceltaCIF(Selezion& selezion) {
  // The window's requests go through a transfer control and identity page of their own,
  // alive for this one change.
  const auto Inet = NuovoControlloTrasferimento();
  const auto WebBrowser1 = NuovaPaginaIdentita();
  StatoRichiesta risposta;
  cif::FinestraRichiesta finestra{cif::FinestraCif::Selezion, *Inet, *WebBrowser1, risposta};
  cif::EseguiVariazioneSceltaCIF(finestra, selezion.SceltaCIFAttuale(), selezion.SceltaCIFIniziale());
}

}  // namespace vordan
