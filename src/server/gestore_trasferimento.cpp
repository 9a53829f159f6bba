#include "server/gestore_trasferimento.h"

#include <cctype>
#include <cmath>

#include "core/stato_globale.h"
#include "platform/forms/runtime.h"
#include "platform/text/case.h"
#include "platform/transfer/transfer_control.h"
#include "server/invia_e_attendi.h"

namespace vordan {

namespace {

constexpr std::size_t DimensionePezzo = 1024;
constexpr long ErroreNomeServer = 12007;
constexpr long ErroreCertificato = 12045;

std::string consiglioCertificato(bool serverInMaiuscolo) {
  const std::string server = HostServerSicuro();
  return "\r\n\r\nE' necessario installare il certificato di autorizzazione per l'accesso al "
         "server sicuro " +
         (serverInMaiuscolo ? text::toUpper(server) : server) +
         ".\r\nPer procedere alla reinstallazione, cercare nel sistema il file CA_ROOT.DER ed "
         "eseguire un doppio click su di esso.\r\nSe il file è assente dal sistema, contattare "
         "il servizio assistenza";
}

// The announced length in front of the first "#" of a download reply; 1024 without one.
long lunghezzaAnnunciata(const std::string& primoPezzo) {
  const auto cancelletto = primoPezzo.find('#');
  if (cancelletto == std::string::npos) return static_cast<long>(DimensionePezzo);
  long lunghezza = 0;
  for (std::size_t i = 0; i < cancelletto && std::isdigit(static_cast<unsigned char>(primoPezzo[i])); ++i)
    lunghezza = lunghezza * 10 + (primoPezzo[i] - '0');
  return lunghezza;
}

}  // namespace

std::string HostServerSicuro() {
  const std::string& indirizzo = stato().gIndirizzoServer;
  const auto schema = indirizzo.find("://");
  return schema == std::string::npos ? indirizzo : indirizzo.substr(schema + 3);
}

VarianteGestore VarianteInstOperMain() {
  return {false,
          "\r\n\r\nProvare a cambiare le impostazioni di connessione tramite il tasto in basso a "
          "destra della finestra.\r\nSe dovesse continuare a non funzionare, provare ad annullare "
          "l'operazione di avvio, riavviare l'applicativo richiamandolo dal menù PROGRAMMI di "
          "Windows, indicare gruppo e codice operatore e confermare.",
          false, false};
}

VarianteGestore VarianteListaPratiche() {
  return {true,
          "\r\nProvare a cambiare le impostazioni del server Proxy tramite il tasto "
          "'Impostazioni'.\r\nSe dovesse continuare a non funzionare, provare ad annullare "
          "l'operazione, riavviare l'applicativo richiamandolo dal menù PROGRAMMI di Windows.",
          true, false, true};
}

VarianteGestore VarianteCercaDaMain() {
  return {true,
          "\r\nProvare a cambiare le impostazioni del server Proxy da PROPRIETA' di INTERNET "
          "EXPLORER",
          true, false, true};
}

VarianteGestore VarianteSelezion() {
  return {false,
          "\r\nProvare a cambiare le impostazioni del server Proxy da PROPRIETA' di INTERNET "
          "EXPLORER",
          false, false};
}

VarianteGestore VarianteEmail() { return {false, "", false, false}; }
VarianteGestore VarianteNReg() { return {false, "", false, true}; }

std::string TestoStatoConnessione(int stato) {
  if (stato >= transfer::ResolvingHost && stato <= transfer::Connected)
    return "Connessione al Server ... ";
  if (stato >= transfer::Requesting && stato <= transfer::ResponseReceived)
    return "... Downloading in corso ... ";
  if (stato == transfer::Disconnecting || stato == transfer::Disconnected)
    return "Disconnessione dal Server ... ";
  return "";
}

GestoreTrasferimento::GestoreTrasferimento(transfer::TransferControl& controllo,
                                           StatoRichiesta& richiesta, VarianteGestore variante)
    : controllo_(controllo), richiesta_(richiesta), variante_(std::move(variante)) {}

void GestoreTrasferimento::collega() {
  controllo_.setStateChanged([this](int stato) { CambioStato(stato); });
}

void GestoreTrasferimento::inviaEAttendi(const std::string& indirizzo, const std::string& corpo) {
  collega();
  // The handler may live on the caller's stack: the control must not call it after the wait,
  // whichever way the wait ends.
  struct Scollega {
    transfer::TransferControl& c;
    ~Scollega() { c.setStateChanged(nullptr); }
  } scollega{controllo_};
  struct Annullabile {
    const std::function<void(bool)>& segnala;
    explicit Annullabile(const std::function<void(bool)>& s) : segnala(s) {
      if (segnala) segnala(true);
    }
    ~Annullabile() {
      if (segnala) segnala(false);
    }
  } annullabile{attesaAnnullabile};
  InviaEAttendi(controllo_, indirizzo, corpo);
}

void GestoreTrasferimento::CambioStato(int stato) {
  if (stato == transfer::Error) {
    segnalaErrore();
  } else if (stato == transfer::ResponseCompleted) {
    if (variante_.dialogoNReg) {
      percentuale_ += 9;
      if (mostraPercentuale) mostraPercentuale(percentuale_);
    }
    leggiRisposta();
  } else if (stato >= transfer::ResolvingHost && stato <= transfer::Disconnected) {
    if (variante_.etichettaStato && mostraStato) mostraStato(TestoStatoConnessione(stato));
    if (variante_.dialogoNReg && percentuale_ <= 73) {
      percentuale_ += 8;
      if (mostraPercentuale) mostraPercentuale(percentuale_);
    }
  }
}

void GestoreTrasferimento::segnalaErrore() {
  const long codice = controllo_.responseCode();
  const std::string testoCodice = std::to_string(codice) + " : " + controllo_.responseInfo();
  richiesta_.completata = false;
  if (variante_.dialogoNReg) {
    // The installation-number dialog keeps no error code and gives no advice.
    forms::MsgBox("Si è verificato un errore: " + testoCodice, forms::Buttons::OK,
                  forms::Icon::Critical, "Errore");
    return;
  }
  std::string messaggio = "Si è verificato un errore in trasmissione, " + testoCodice;
  if (codice == ErroreCertificato) messaggio += consiglioCertificato(variante_.serverInMaiuscolo);
  if (codice == ErroreNomeServer) messaggio += variante_.consiglioNomeServer;
  richiesta_.codiceErrore = codice;
  forms::MsgBox(messaggio, forms::Buttons::OK, forms::Icon::Critical, "Errore di trasmissione");
}

void GestoreTrasferimento::leggiRisposta() {
  richiesta_.completata = true;
  richiesta_.codiceErrore = 0;
  richiesta_.fineDati = false;
  std::string pezzo = controllo_.getChunk(DimensionePezzo);
  if (variante_.barraScarico) {
    // Half to the even number, as the bar's maximum was always rounded.
    massimoBarra_ = static_cast<int>(
        std::nearbyint(static_cast<double>(lunghezzaAnnunciata(pezzo)) / DimensionePezzo));
    valoreBarra_ = 1;
    if (mostraAvanzamento) mostraAvanzamento(valoreBarra_, massimoBarra_);
  }
  forms::DoEvents();
  while (!richiesta_.fineDati) {
    richiesta_.risposta += pezzo;
    if (variante_.barraScarico) avanzaBarra(false);
    pezzo = controllo_.getChunk(DimensionePezzo);
    forms::DoEvents();
    if (pezzo.empty()) richiesta_.fineDati = true;
  }
  if (variante_.barraScarico) avanzaBarra(true);
}

void GestoreTrasferimento::avanzaBarra(bool fine) {
  valoreBarra_ = (!fine && valoreBarra_ < massimoBarra_) ? valoreBarra_ + 1 : massimoBarra_;
  if (mostraAvanzamento) mostraAvanzamento(valoreBarra_, massimoBarra_);
}

}  // namespace vordan
