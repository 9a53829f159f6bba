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

// The settings key, in section CONNESSIONE, of the time limit of a request: the seconds a
// request may go without receiving anything before it ends with error 12002. A key that is
// missing, not a whole number or not above 0 gives the default.
inline constexpr const char* ChiaveTempoLimite = "TempoLimiteRichiesta";
inline constexpr long TempoLimitePredefinito = 300;
long TempoLimiteRichiesta();

// Before a request: the reply buffer emptied.
void PreparaTrasferimento(transfer::TransferControl& controllo, StatoRichiesta& richiesta);

// POSTs the body with the header block (`intestazioni`, the shared one unless given) under
// the time limit of the settings, and waits on the message loop (asleep while nothing
// happens) until the control is no longer executing. The control's handler has run for the
// last state when this returns.
void InviaEAttendi(transfer::TransferControl& controllo, const std::string& indirizzo,
                   const std::string& corpo,
                   const std::string& intestazioni = BloccoIntestazioni);

// The way out of a window while its request runs (its Annulla or exit command, its closing):
// the request is cancelled and ends as a failed transfer, told and classified as any other,
// so the window's own steps go on from a failed request and write nothing of it. True when
// a request was running; false when none was, and the command does its usual work.
bool AnnullaRichiestaInCorso(transfer::TransferControl& controllo);

}  // namespace vordan
