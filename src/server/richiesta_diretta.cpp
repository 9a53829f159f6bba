#include "server/richiesta_diretta.h"

#include "platform/transfer/transfer_control.h"
#include "server/gestore_trasferimento.h"
#include "server/indirizzo_servizio.h"
#include "server/invia_e_attendi.h"
#include "server/stato_richiesta.h"

namespace vordan {

void InviaRichiestaDiretta(transfer::TransferControl& controllo, StatoRichiesta& richiesta,
                           const VarianteGestore& variante, const std::string& chiave,
                           const ParametriRichiesta& parametri,
                           std::function<void(bool inAttesa)> attesaAnnullabile) {
  PreparaTrasferimento(controllo, richiesta);
  const std::string indirizzo = LeggiIndirizzoServizio("CONNESSIONE", chiave);
  const std::string corpo = CorpoRichiesta(parametri);
  GestoreTrasferimento gestore(controllo, richiesta, variante);
  gestore.attesaAnnullabile = std::move(attesaAnnullabile);
  gestore.inviaEAttendi(indirizzo, corpo);
}

}  // namespace vordan
