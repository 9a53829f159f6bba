#pragma once
// Sending a request and waiting for its end, the window yielding to the message loop.
#include <string>

namespace vordan {

namespace transfer {
class TransferControl;
}
struct StatoRichiesta;

// The header block of every request. Its third line is no real header, but a well-formed
// header line, and goes out as the others.
extern const std::string BloccoIntestazioni;

// Before a request: the reply buffer emptied and the control's time-out set to none.
void PreparaTrasferimento(transfer::TransferControl& controllo, StatoRichiesta& richiesta);

// POSTs the body with the header block and yields, once per test, while the control is
// still executing. The control's handler has run for the last state when this returns.
void InviaEAttendi(transfer::TransferControl& controllo, const std::string& indirizzo,
                   const std::string& corpo);

}  // namespace vordan
