/*
 * Wires the shared transfer handler to the main window with its own connection-settings advice.
 */
#include "principale/main_risposta.h"

namespace vordan {

void Inet_StateChanged(RispostaMain& risposta, int State, const ControlloInetMain& Inet) {
  // The advice is appended only for response code 12007; other codes use the shared text.
  AggiornaRispostaTrasferimento(
      risposta, State, Inet,
      "\r\n\r\nProvare a cambiare le impostazioni di connessione tramite il tasto in basso a "
      "destra della finestra.\r\n"
      "Se dovesse continuare a non funzionare, provare ad annullare l'operazione di avvio, "
      "riavviare l'applicativo richiamandolo dal menù PROGRAMMI di Windows, "
      "indicare gruppo e codice operatore e confermare.");
}

}  // namespace vordan
