/*
 * Applies a transfer control's state change to the reply fields: an error builds a message from
 * the response code and info, shows it and records the code; a completed reply marks success and
 * is pulled through GetChunk until an empty piece. Callers supply their own advice for an
 * unresolved server name.
 */
#include "principale/risposta_trasferimento.h"

#include "platform/forms/runtime.h"

namespace vordan {

namespace {

// The maker's secure server, named in the advice for a missing certificate.
constexpr const char* ServerSicuroProduttore = "servizi.brenvo.it";

constexpr int icError = 11;
constexpr int icResponseCompleted = 12;
constexpr std::size_t DimensionePezzoRisposta = 1024;

constexpr long ErroreNomeServer = 12007;
constexpr long ErroreCertificato = 12045;

// Only codes 12007 and 12045 add advice; any other code shows the generic line alone.
std::string testoErrore(const ControlloInet& inet, std::string_view consiglioNomeServer) {
  std::string testo = "Si è verificato un errore in trasmissione, " +
                      std::to_string(inet.ResponseCode) + " : " + inet.ResponseInfo;
  if (inet.ResponseCode == ErroreNomeServer) {
    testo += consiglioNomeServer;
  } else if (inet.ResponseCode == ErroreCertificato) {
    testo += std::string(
                 "\r\n\r\nE' necessario installare il certificato di autorizzazione per "
                 "l'accesso al server sicuro ") +
             ServerSicuroProduttore +
             ".\r\nPer procedere alla reinstallazione, cercare nel sistema il file "
             "CA_ROOT.DER ed eseguire un doppio click su di esso.\r\nSe il file è assente dal "
             "sistema, contattare il servizio assistenza";
  }
  return testo;
}

// Appends the reply piece by piece; the first empty piece ends it.
void leggiRisposta(RispostaTrasferimento& risposta, const ControlloInet& inet) {
  std::string pezzo = inet.GetChunk(DimensionePezzoRisposta);
  forms::DoEvents();
  // Each round appends the piece read before it and then reads the next: pieces "ab", "cd", ""
  // give "abcd" in two rounds, and the empty piece is never appended.
  while (!risposta.RispostaCompleta) {
    risposta.RispostaServizio += pezzo;
    pezzo = inet.GetChunk(DimensionePezzoRisposta);
    forms::DoEvents();
    if (pezzo.empty()) risposta.RispostaCompleta = true;
  }
}

}  // namespace

void AggiornaRispostaTrasferimento(RispostaTrasferimento& risposta, int State,
                                   const ControlloInet& Inet,
                                   std::string_view consiglioNomeServer) {
  if (State == icError) {
    forms::MsgBox(testoErrore(Inet, consiglioNomeServer), forms::Buttons::OK,
                  forms::Icon::Critical, "Errore di trasmissione");
    risposta.CodiceErroreTrasferimento = Inet.ResponseCode;
    risposta.TrasferimentoRiuscito = false;
  } else if (State == icResponseCompleted) {
    risposta.TrasferimentoRiuscito = true;
    risposta.CodiceErroreTrasferimento = 0;
    // Reset before reading: a flag left true by an earlier reply would skip the loop and leave
    // this reply unread.
    risposta.RispostaCompleta = false;
    leggiRisposta(risposta, Inet);
  }
}

}  // namespace vordan
