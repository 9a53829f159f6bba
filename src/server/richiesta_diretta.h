#pragma once
// The steps every direct request of a window takes, in one place: the reply buffer
// emptied, the service's address read from section CONNESSIONE (which names the service in
// the messages), the window's handler bound for this transfer only, the body posted under
// the settings' time limit and the wait until the transfer has ended. `attesaAnnullabile`
// is the window's (GestoreTrasferimento::attesaAnnullabile).
#include <functional>
#include <string>

#include "server/corpo_richiesta.h"

namespace vordan {

namespace transfer {
class TransferControl;
}
struct StatoRichiesta;
struct VarianteGestore;

void InviaRichiestaDiretta(transfer::TransferControl& controllo, StatoRichiesta& richiesta,
                           const VarianteGestore& variante, const std::string& chiave,
                           const ParametriRichiesta& parametri,
                           std::function<void(bool inAttesa)> attesaAnnullabile = {});

}  // namespace vordan
