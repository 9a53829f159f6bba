#pragma once
// The version check: the administration's service VERSIONE tells the lowest version
// allowed, the latest one and an optional notice. The start-up check ends the program when
// this version may no longer transmit; the check of the command "Verifica Versione" and
// the one of the download menu only inform.
//
// The decisions (reading the reply, comparing versions, choosing the messages) are plain
// functions apart from the request, so they are tried without a server.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/runtime.h"

namespace vordan {

namespace transfer {
class TransferControl;
}
struct StatoRichiesta;

// --- Decisions.

// The program's version as the checks show and compare it ("3.6.5").
std::string TestoVersioneProgramma();

// Versions are compared as numbers part by part, so 3.10.0 is above 3.6.5 (compared as
// text it would be below, and an outdated program would be let through); a missing part
// counts as 0. Blanks and line ends around the text are ignored. Answers below zero, zero
// or above zero; nothing when either text is not a version (digits parted by dots).
std::optional<int> ConfrontaVersioni(std::string_view a, std::string_view b);

// The four fields of the reply, parted by "#". The reply's final line end (CR LF, or else
// its last character) is not part of the last field; a field beyond the last repeats it.
struct CampiVersione {
  std::string minima;   // the lowest version allowed
  std::string ultima;   // the latest version
  std::string codice;   // "S" no longer managed, "A" alert, "M" information, else nothing
  std::string avviso;   // the notice
};
CampiVersione LeggiCampiVersione(std::string_view risposta);

// Which of the three checks: they differ in error marker, HTML test, reports and verdict.
enum class ControlloDiVersione { Avvio, Comando, Menu };

// What a check makes of the request's outcome, before reading the fields.
enum class EsitoVersione {
  Vuota,                 // nothing received: the check's own empty-reply message
  Riuscita,              // the fields and the verdict
  PaginaHtml,            // the error page, saved and opened
  ConnessioneFallita,    // a transfer error other than a refused certificate
  CertificatoRifiutato,  // 12045: the transfer handler has explained it already
  ErroreServer,          // the server's text (the start-up check passes it silently)
};
EsitoVersione ClassificaRispostaVersione(const StatoRichiesta& richiesta,
                                         ControlloDiVersione controllo);

// When a message sets the mouse pointer back to normal.
enum class Puntatore { Invariato, Prima, Dopo };

struct MessaggioVersione {
  std::string testo;
  forms::Icon icona = forms::Icon::None;
  std::string titolo;
  Puntatore puntatore = Puntatore::Invariato;
};

// The start-up check's verdict on a successful reply: its messages in order, and whether
// the program goes on. Versions that cannot be read let it go on after the notices.
struct VerdettoAvvio {
  std::vector<MessaggioVersione> messaggi;
  bool prosegui = true;
};
VerdettoAvvio DecidiAvvio(const CampiVersione& campi, std::string_view versione);

// The verdict of the command's and the menu's checks (the command adds the notice of the
// code after it). Nothing when the versions cannot be read: the reply is then shown as the
// server's error text.
std::optional<std::vector<MessaggioVersione>> DecidiControlloVersione(
    const CampiVersione& campi, std::string_view versione, ControlloDiVersione controllo);

// The message of an empty reply.
MessaggioVersione MessaggioRispostaVuota(ControlloDiVersione controllo);

// --- The request and the three checks.

// The request, the same for the three: address VERSIONE of CONNESSIONE, the fixed body,
// sent and waited for, under the settings' time limits, with the window's transfer handler
// bound to the control. `attesa`, when given, is told when the wait begins (true) and ends.
void RichiestaVersione(transfer::TransferControl& controllo, StatoRichiesta& richiesta,
                       ControlloDiVersione quale, std::function<void(bool)> attesa = {});

// Run once by the main window's activation: false when this version may no longer
// transmit (its message given); the caller ends the program. While the request waits, a
// window says so, and its Annulla gives the check up: the request ends cancelled, reported
// as every failed transfer, and the check goes on as after any failed request.
bool ControlloVerAvvio(transfer::TransferControl& controllo, StatoRichiesta& richiesta);
bool ControlloVerAvvio();

// The main window's command "Verifica Versione", once the user has confirmed.
void ControlloVersione(transfer::TransferControl& controllo, StatoRichiesta& richiesta);
void ControlloVersione();

// The download menu's check, with the menu's own transfer control and request state.
void ControlloVersioneMenu(transfer::TransferControl& controllo, StatoRichiesta& richiesta);

}  // namespace vordan
