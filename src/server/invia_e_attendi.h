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

// The two time limits of a request, keys of section CONNESSIONE. Either ends the request
// with error 12002. A key that is missing, not a whole number or not above 0 gives its
// default; one above a day counts as a day.
// The seconds a request may go without receiving anything.
inline constexpr const char* ChiaveTempoLimite = "TempoLimiteRichiesta";
inline constexpr long TempoLimitePredefinito = 300;
long TempoLimiteRichiesta();
// The seconds a request may take in all, however steadily its data comes (a server that
// sends a byte now and then is never silent). Long enough for the largest bundle on a slow
// line.
inline constexpr const char* ChiaveTempoMassimo = "TempoMassimoRichiesta";
inline constexpr long TempoMassimoPredefinito = 1800;
long TempoMassimoRichiesta();
// The longest either limit may be.
inline constexpr long TempoLimiteMassimo = 24L * 60 * 60;

// Before a request: the reply buffer emptied.
void PreparaTrasferimento(transfer::TransferControl& controllo, StatoRichiesta& richiesta);

// POSTs the body with the header block (`intestazioni`, the shared one unless given) under
// the time limits of the settings, and waits on the message loop (asleep while nothing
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
