/*
 * Runs the version check that may stop an upload, builds the upload body from a file in the
 * program folder, sends it to the secure server and tells the user what the reply means. State is
 * shared through stato(): the check and the send both write gPercorsoServizio, the export keeps
 * gEMail and gNomeFileEsportato, and the upload address is built from gIndirizzoServer.
 * ControlloVer fills `richiesta` through the transfer handler and reads the verdict from it.
 * InviaPacchetto leaves the reply in `richiesta`, and ConcludiInvio classifies it.
 * ComponiPacchettoInvio expects a name of a file already in the program folder, such as the one
 * EsportaPraticaDiLavoro answers.
 */
#include "transmission/invio_dati.h"

#include <filesystem>
#include <system_error>

#include "core/connessioni.h"
#include "core/errore_intercettato.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "core/testo_esterno.h"
#include "platform/forms/runtime.h"
#include "platform/settings/user_settings.h"
#include "platform/text/clock.h"
#include "platform/text/convert.h"
#include "platform/text/crlf.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/text/variant.h"
#include "platform/transfer/transfer_control.h"
#include "platform/transfer/transfer_errors.h"
#include "server/classifica_risposta.h"
#include "server/gestore_trasferimento.h"
#include "server/indirizzo_servizio.h"
#include "server/invia_e_attendi.h"
#include "server/stato_richiesta.h"
#include "transmission/crea_file.h"
#include "transmission/diario_trasmissioni.h"

namespace vordan::transmission {

namespace {

using forms::Buttons;
using forms::Icon;

using text::CRLF;
constexpr const char* TitoloControllo = "Controllo Versione";
// The fixed form body posted on every version check. The reply's fields are then read by
// LeggiCampiVersione.
constexpr const char* CorpoVersione = "applicativo=Vordan&anno=2001";

// The upload window's transfer handler: no status label, its own advice for a server name
// that cannot be resolved.
VarianteGestore VarianteInvio() {
  return {false,
          "\r\nProvare a cambiare le impostazioni del server Proxy tramite il tasto "
          "'Impostazioni'.\r\nSe dovesse continuare a non funzionare, provare ad annullare "
          "l'operazione, riavviare l'applicativo richiamandolo dal menù PROGRAMMI di Windows.",
          false, false};
}

// The opening shared by the "not authorized" and "not the latest" messages, with the version
// inside the parentheses.
std::string presenteVersione(const std::string& versione) {
  return "La presente versione dell'applicativo ( " + versione + " ) ";
}

// Puntatore::Prima resets the hourglass before the box and Puntatore::Dopo resets it after the box
// is closed. Any other value leaves the hourglass as it is, as for the warning that lets the
// upload go on.
void mostra(const MessaggioVersione& m) {
  if (m.puntatore == Puntatore::Prima) forms::runTime().setHourglass(false);
  forms::MsgBox(m.testo, Buttons::OK, m.icona, m.titolo);
  if (m.puntatore == Puntatore::Dopo) forms::runTime().setHourglass(false);
}

// gPrefissoHost right after the "//" of the scheme.
std::string conPrefissoHost(const std::string& url) {
  const auto barra = url.find('/');
  if (barra == std::string::npos || barra + 2 > url.size()) return url;
  return url.substr(0, barra + 2) + stato().gPrefissoHost + url.substr(barra + 2);
}

bool contiene(const std::string& testo, const char* cercato) {
  return testo.find(cercato) != std::string::npos;
}

// The row carries the dossier key from the global state and the name and times of this upload.
void scriviDiario(const DatiInvio& invio) {
  const StatoGlobale& s = stato();
  try {
    AggiornaDiarioTrasmissioni(
        connessione(), RigaDiario{s.gGrupOpe, NumeroOperatore(s.gOperatore), s.gCodDiret,
                                  s.gAnnGest, s.gNumPratica, s.gNumDetermina, s.gDataDetermina,
                                  invio.nomeFile, invio.dataTrasm, invio.oraIniTrasm,
                                  invio.oraFineTrasm});
  } catch (const std::exception&) {
    // The code and text shown come from erroreCorrente(), not from the caught exception object.
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox("Errore: " + std::to_string(errore.numero) + CRLF + errore.descrizione,
                  Buttons::OK, Icon::Critical, TitoloErroreDiario);
  }
}

}  // namespace

// When nothing is stored, the placeholder text is answered rather than an empty string, so callers
// see SegnapostoEMail.
std::string EMailInvioSalvata() {
  return settings::GetSetting("FP", SezioneEMailInvio, "E-Mail", SegnapostoEMail);
}

void SalvaEMailInvio(const std::string& indirizzo) {
  settings::SaveSetting("FP", SezioneEMailInvio, "E-Mail", indirizzo);
}

std::string ComponiPacchettoInvio(const std::string& nome) {
  // The folder and the name are joined as plain text, so gCartellaProgramma must already end with
  // its separator.
  const std::filesystem::path file = stato().gCartellaProgramma + nome;
  std::error_code ec;
  // The error_code overload lets a path that cannot be checked end in the same FileNotFound as a
  // missing file, instead of a filesystem exception.
  if (!std::filesystem::is_regular_file(file, ec)) raise(errors::FileNotFound);
  // Example: a file "N" with two lines L1 and L2 gives "N\nL1\nL2\n". The name comes first, and
  // every line, the last one included, ends with "\n".
  std::string corpo = nome + "\n";
  for (const std::string& riga : text::readAllLines(file)) corpo += riga + "\n";
  return corpo;
}

std::string IndirizzoUpload() { return stato().gIndirizzoServer + PercorsoUpload; }

VerdettoVersioneInvio DecidiVersioneInvio(const CampiVersione& campi,
                                          const std::string& versione) {
  VerdettoVersioneInvio verdetto;
  auto& messaggi = verdetto.messaggi;
  // "S" stops at once and gives one message. No version is compared.
  if (campi.codice == "S") {
    messaggi.push_back({"Il presente applicativo ( " + versione +
                            " ) non è più gestito dalla Regione.\r\nImpossibile effettuare la "
                            "trasmissione, per ulteriori informazioni contattare il servizio "
                            "di assistenza Brenvo.",
                        Icon::Exclamation, TitoloControllo, Puntatore::Prima});
    verdetto.prosegui = false;
    return verdetto;
  }
  // "A" shows the service's own notice as an error and stops.
  if (campi.codice == "A") {
    messaggi.push_back(
        {TestoEsternoMostrato(campi.avviso), Icon::Critical, "Trasmissione", Puntatore::Dopo});
    verdetto.prosegui = false;
    return verdetto;
  }
  // "M" shows the same notice as information and goes on, so a version message may follow it. Any
  // other code goes straight to the comparisons.
  if (campi.codice == "M")
    messaggi.push_back(
        {TestoEsternoMostrato(campi.avviso), Icon::Information, "Trasmissione", Puntatore::Dopo});

  // As numbers part by part: compared as text, 3.6.5 would count as above 3.10.0 and an
  // outdated program would send. A version that cannot be read stops nothing, as a reply
  // the check cannot read.
  const auto rispettoMinima = ConfrontaVersioni(versione, campi.minima);
  const auto rispettoUltima = ConfrontaVersioni(versione, campi.ultima);
  // An unreadable version gives no value, so neither branch fires. Example: version 3.10.0,
  // minimum 3.6.5, latest 3.10.2. The version passes the minimum but is below the latest, so only
  // the warning is added and prosegui stays true.
  if (rispettoMinima && *rispettoMinima < 0) {
    messaggi.push_back({presenteVersione(versione) +
                            "non è autorizzata a trasmettere.\r\nScaricare da Internet la "
                            "nuova versione: " +
                            TestoEsternoMostrato(campi.ultima),
                        Icon::Critical, TitoloControllo, Puntatore::Prima});
    verdetto.prosegui = false;
  } else if (rispettoUltima && *rispettoUltima < 0) {
    messaggi.push_back({presenteVersione(versione) +
                            "non è la più recente.\r\nSi consiglia di scaricare da Internet la "
                            "nuova versione: " +
                            TestoEsternoMostrato(campi.ultima) +
                            "\r\nLa trasmissione avverrà comunque.",
                        Icon::Exclamation, TitoloControllo});
  }
  return verdetto;
}

bool ControlloVer(transfer::TransferControl& controllo, StatoRichiesta& richiesta) {
  PreparaTrasferimento(controllo, richiesta);
  StatoGlobale& s = stato();
  // The path is taken from the address as the settings hold it, before the host prefix is added on
  // the next line.
  s.gServizioURL = LeggiIndirizzo("CONNESSIONE", "VERSIONE");
  s.gPercorsoServizio = PercorsoServizio(s.gServizioURL);
  s.gServizioURL = conPrefissoHost(s.gServizioURL);
  GestoreTrasferimento gestore(controllo, richiesta, VarianteInvio());
  // This blocks until the transfer ends, and the reply and error code are left in `richiesta`.
  gestore.inviaEAttendi(s.gServizioURL, CorpoVersione);

  // Only Riuscita reaches the verdict. Every other outcome stops the upload, and all but Vuota
  // reset the hourglass first.
  switch (ClassificaRispostaVersione(richiesta, ControlloDiVersione::Avvio)) {
    case EsitoVersione::Vuota:
      forms::MsgBox("Errore in risposta del server. La risposta non contiene alcuna "
                    "informazione. Impossibile effettuare la trasmissione. Contattare il "
                    "servizio di assistenza Brenvo riportando questo messaggio.",
                    Buttons::OK, Icon::Critical, "Vordan - Controllo Versione");
      return false;
    case EsitoVersione::Riuscita: break;
    case EsitoVersione::PaginaHtml:
      forms::runTime().setHourglass(false);
      GestisciPaginaErrore(richiesta.risposta);
      return false;
    case EsitoVersione::ConnessioneFallita:
      forms::runTime().setHourglass(false);
      MessaggioConnessioneFallita();
      return false;
    default:
      // The service's "ERRORE" text, or a refused certificate already explained.
      forms::runTime().setHourglass(false);
      return false;
  }
  const VerdettoVersioneInvio verdetto =
      DecidiVersioneInvio(LeggiCampiVersione(richiesta.risposta), TestoVersioneProgramma());
  // The messages are shown in the order the verdict lists them, each handling the hourglass as its
  // Puntatore says. An "M" notice therefore comes before any version warning.
  for (const MessaggioVersione& m : verdetto.messaggi) mostra(m);
  return verdetto.prosegui;
}

std::string EsportaPraticaDiLavoro(const std::string& eMail) {
  StatoGlobale& s = stato();
  // gEMail is set first because the export context below is built from it.
  s.gEMail = eMail;
  // Cleared before the export, so an export that throws leaves an empty name and no earlier file's
  // name.
  s.gNomeFileEsportato.clear();
  const ChiavePratica chiave{s.gGrupOpe, NumeroOperatore(s.gOperatore), s.gCodDiret, s.gAnnGest,
                             s.gNumPratica};
  const ContestoExport contesto{s.gEMail, s.gSceltaForfaitPratica, s.gDirettivaMultiop,
                                ModalitaDebug()};
  s.gNomeFileEsportato =
      CreaFileTrasmissione(connessione(), chiave, contesto, s.gCartellaProgramma);
  return s.gNomeFileEsportato;
}

void InviaPacchetto(transfer::TransferControl& controllo, StatoRichiesta& richiesta,
                    const std::string& corpo) {
  // The reply is emptied so that text from an earlier request cannot be classified as this
  // upload's reply.
  richiesta.risposta.clear();
  StatoGlobale& s = stato();
  s.gPercorsoServizio = s.gIndirizzoServer;
  GestoreTrasferimento gestore(controllo, richiesta, VarianteInvio());
  gestore.collega();
  // This guard clears the control's state-changed callback on every exit, exceptions included. It
  // is declared after `gestore`, so the clearing happens before the handler is destroyed.
  struct Scollega {
    transfer::TransferControl& c;
    ~Scollega() { c.setStateChanged(nullptr); }
  } scollega{controllo};
  // The upload carries no header block of its own. It waits as every request does: under
  // the settings' time limit, asleep on the message loop, Esci able to cancel it.
  InviaEAttendi(controllo, IndirizzoUpload(), corpo, "");
}

EsitoInvio ClassificaInvio(const StatoRichiesta& richiesta) {
  const std::string& risposta = richiesta.risposta;
  // Success needs both a completed request and the success marker in the reply. A completed reply
  // without the marker falls through to the checks below.
  if (richiesta.riuscita() && contiene(risposta, SuccessoUpload)) return EsitoInvio::Riuscito;
  // The certificate code is tested before the generic nonzero code, because it has its own
  // outcome.
  if (richiesta.codiceErrore == transfer::ErrInvalidCA) return EsitoInvio::CertificatoRifiutato;
  if (richiesta.codiceErrore != 0) return EsitoInvio::ConnessioneFallita;
  // A transfer that never completed and left no code has nothing to show but its text.
  if (ContienePaginaHtml(risposta, TestHtml::InizioTag)) return EsitoInvio::PaginaHtml;
  return EsitoInvio::Rifiutato;
}

// Only ClassificaInvio decides the outcome. Each outcome tells the user through its own message,
// and the Riuscito case also finishes the work on the file.
void ConcludiInvio(const StatoRichiesta& richiesta, const DatiInvio& invio) {
  const StatoGlobale& s = stato();
  const std::string destinazione = s.gIndirizzoServer;
  switch (ClassificaInvio(richiesta)) {
    case EsitoInvio::Riuscito: {
      forms::MsgBox(
          std::string("Operazione ultimata con successo.") + CRLF + CRLF +
              "IMPORTANTE: solo la ricezione della e-mail di conferma da parte della Regione "
              "Valdrena garantisce che la trasmissione è avvenuta in modo completo e corretto." +
              CRLF +
              "Se non si riceve, nel giro di un giorno, l'e-mail di conferma, e l'indirizzo "
              "specificato è corretto, la Regione Valdrena può non avere ricevuto i dati. E' "
              "necessario quindi comunicare il problema all'assistenza utenti o ripetere la "
              "trasmissione.",
          Buttons::OK, Icon::Information, "Trasmissione dati alla Regione");
      // The hourglass is reset only after the user closes the success box.
      forms::runTime().setHourglass(false);
      std::error_code ec;
      // A failure to delete is ignored through the error_code, and the diary row is still written.
      std::filesystem::remove(s.gCartellaProgramma + invio.nomeFile, ec);
      scriviDiario(invio);
      break;
    }
    // The hourglass is reset here without a message box.
    case EsitoInvio::CertificatoRifiutato:
      // The transfer handler has given the certificate advice. The file was not received,
      // so it stays to be sent again once the certificate is installed.
      forms::runTime().setHourglass(false);
      break;
    case EsitoInvio::ConnessioneFallita:
      forms::MsgBox("Errore di connessione al server (server di destinazione: " + destinazione +
                        "). Riprovare in un secondo momento, oppure contattare il servizio di "
                        "assistenza Brenvo riportando questo messaggio.",
                    Buttons::OK, Icon::Critical, "Errore di connessione");
      break;
    case EsitoInvio::PaginaHtml:
      forms::MsgBox("Si è verificato un errore sul server " + s.gIndirizzoServer +
                        ", cliccando su OK il sistema cercherà di visualizzare ulteriori "
                        "informazioni sull'errore. Contattare il servizio assistenza Brenvo "
                        "riportando questo messaggio e le informazioni visualizzate",
                    Buttons::OK, Icon::Critical, "ERRORE");
      // This tries to show the server's error page once the message box is closed.
      GestisciPaginaErrore(richiesta.risposta, false);
      break;
    case EsitoInvio::Rifiutato:
      forms::MsgBox("Operazione non riuscita (server di destinazione: " + destinazione +
                        "). Il server ha restituito il seguente messaggio di errore: " + CRLF +
                        CRLF + TestoEsternoMostrato(richiesta.risposta) + CRLF + CRLF +
                        "Controllare i dati immessi e ritentare l'operazione, oppure "
                        "contattare il servizio di assistenza Brenvo riportando questo "
                        "messaggio.",
                    Buttons::OK, Icon::Critical, "Errore restituito dal Server");
      break;
  }
}

}  // namespace vordan::transmission
