#pragma once
// The upload of a dossier's transmission file to the maker's secure server, without the
// windows: the version check that may stop it, the body sent, the request, what its reply
// means and the messages that tell the user. The upload window and the e-mail window call
// these.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/date.h"
#include "server/controllo_versione.h"

namespace vordan {
namespace transfer {
class TransferControl;
}
struct StatoRichiesta;
}  // namespace vordan

namespace vordan::transmission {

inline constexpr const char* PercorsoUpload = "/cgi-bin/fp/upload/allegati_fp_upload";
inline constexpr const char* SuccessoUpload = "Trasmissione completata con successo";

// The address that the upload windows remember: application "FP", section "Quinterell",
// key "E-Mail" (not the one the rest of the program keeps under "Vordan").
inline constexpr const char* SezioneEMailInvio = "Quinterell";
inline constexpr const char* SegnapostoEMail = "Indirizzo E-Mail...";
std::string EMailInvioSalvata();
void SalvaEMailInvio(const std::string& indirizzo);

// The upload body of a file of the program folder: its name without folder and a line
// feed, then each of its lines followed by a line feed. A missing file raises error 53.
std::string ComponiPacchettoInvio(const std::string& nome);

// The upload endpoint: the secure server of the services (gIndirizzoServer) and the fixed
// path; the settings file names no such address.
std::string IndirizzoUpload();

// The version check's verdict on a usable reply: its messages in order, and whether the
// upload may go on. Versions are compared part by part as numbers.
struct VerdettoVersioneInvio {
  std::vector<MessaggioVersione> messaggi;
  bool prosegui = true;
};
VerdettoVersioneInvio DecidiVersioneInvio(const CampiVersione& campi, const std::string& versione);

// The whole version check before an upload: false when the upload must not go on (every
// reason has been told, but a server's "ERRORE" text and a refused certificate, which the
// transfer handler has explained).
bool ControlloVer(transfer::TransferControl& controllo, StatoRichiesta& richiesta);

// Runs the export of the working dossier into the program folder, with the address given
// as the operator's; answers the file's name ("" when nothing was written) and keeps it in
// gNomeFileEsportato.
std::string EsportaPraticaDiLavoro(const std::string& eMail);

// Sends the body to the upload endpoint and waits for the end of the transfer.
void InviaPacchetto(transfer::TransferControl& controllo, StatoRichiesta& richiesta,
                    const std::string& corpo);

enum class EsitoInvio { Riuscito, CertificatoRifiutato, ConnessioneFallita, PaginaHtml, Rifiutato };
EsitoInvio ClassificaInvio(const StatoRichiesta& richiesta);

// Tells the user the outcome of an upload, and leaves the file as the outcome asks: the
// file is deleted after a completed upload only, and then the diary row is written (a
// failure of the diary is told; the upload stays done). Every other outcome keeps the
// file in the program folder, to be sent again.
struct DatiInvio {
  std::string nomeFile;
  Date dataTrasm;
  Date oraIniTrasm;
  Date oraFineTrasm;
};
void ConcludiInvio(const StatoRichiesta& richiesta, const DatiInvio& invio);

}  // namespace vordan::transmission
