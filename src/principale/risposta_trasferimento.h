#pragma once
// The reply of a service request, as the windows that send requests keep it (the main
// window, the dossier choice): four reply variables, and what a state change of the
// window's transfer control does to them. A request procedure empties RispostaServizio,
// sends, waits while the control is busy, then reads TrasferimentoRiuscito,
// CodiceErroreTrasferimento and RispostaServizio.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vordan {

struct RispostaTrasferimento {
  std::string RispostaServizio;        // the reply so far, chunk after chunk
  long CodiceErroreTrasferimento = 0;  // the response code after an error, 0 after a reply
  bool TrasferimentoRiuscito = false;  // a reply was received
  bool RispostaCompleta = false;       // the reply has been read to its end
};

// What the handler reads of the transfer control.
struct ControlloInet {
  long ResponseCode = 0;
  std::string ResponseInfo;
  // The next piece of the reply, at most that many characters; "" once it is all read.
  std::function<std::string(std::size_t)> GetChunk;
};

// The state change of the transfer control: 11 (error) or 12 (reply complete). An error
// is reported ("Errore di trasmissione", with the window's own advice for a server name
// that cannot be resolved, 12007, and the advice for a missing certificate, 12045) and
// recorded; a completed reply is read to its end into RispostaServizio in pieces of 1024
// characters, the message loop running between pieces. Other states change nothing.
void AggiornaRispostaTrasferimento(RispostaTrasferimento& risposta, int State,
                                   const ControlloInet& Inet,
                                   std::string_view consiglioNomeServer);

}  // namespace vordan
