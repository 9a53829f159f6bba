#include "platform/text/case.h"
#include "server/classifica_risposta.h"

#include <cctype>

#include "core/stato_globale.h"
#include "core/testo_esterno.h"
#include "platform/forms/runtime.h"
#include "platform/text/textfile.h"

namespace vordan {

namespace {

// The markers are plain ASCII, so upper-casing the ASCII letters is all the search needs.
bool contiene(std::string_view testo, std::string_view cercato) {
  return testo.find(cercato) != std::string_view::npos;
}

}  // namespace

bool ContienePaginaHtml(std::string_view risposta, TestHtml test) {
  if (test == TestHtml::HtmlMaiuscolo) return contiene(text::toUpper(risposta), "<HTML>");
  return contiene(risposta, "<h") || contiene(risposta, "<H");
}

bool ContieneMarcatore(std::string_view risposta, MarcatoreErrore marcatore) {
  switch (marcatore) {
    case MarcatoreErrore::ERRORE: return contiene(risposta, "ERRORE");
    case MarcatoreErrore::ERRORE_DuePunti: return contiene(risposta, "ERRORE:");
    case MarcatoreErrore::Errore: return contiene(risposta, "Errore");
    case MarcatoreErrore::ERRORE_Maiuscolo: return contiene(text::toUpper(risposta), "ERRORE");
  }
  return false;
}

EsitoRisposta ClassificaRisposta(const StatoRichiesta& stato, MarcatoreErrore marcatore,
                                 TestHtml test) {
  if (ContienePaginaHtml(stato.risposta, test)) return EsitoRisposta::PaginaHtml;
  if (!stato.riuscita() || ContieneMarcatore(stato.risposta, marcatore))
    return EsitoRisposta::Fallita;
  return EsitoRisposta::Riuscita;
}

void GestisciPaginaErrore(const std::string& risposta, bool conMessaggio) {
  const StatoGlobale& s = stato();
  if (conMessaggio) {
    forms::MsgBox("Si è verificato un errore sul server " + s.gIndirizzoServer + " (servizio: " +
                      s.gPercorsoServizio +
                      "), cliccando su OK il sistema cercherà di visualizzare ulteriori "
                      "informazioni sull'errore. Contattare il servizio assistenza Brenvo "
                      "riportando questo messaggio e le informazioni visualizzate",
                  forms::Buttons::OK, forms::Icon::Critical, "ERRORE");
  }
  // Replaced in one step: the last page stays whole until the new one is complete.
  const std::string pagina = s.gCartellaProgramma + "ErrServer.html";
  text::writeAllText(pagina, risposta + "\r\n");
  forms::runTime().shellOpen(pagina);
}

void MessaggioConnessioneFallita() {
  forms::MsgBox("Errore di connessione al server. Si consiglia di riprovare in un secondo momento.",
                forms::Buttons::OK, forms::Icon::Critical, "Errore di connessione");
}

void MessaggioErroreServer(const std::string& risposta) {
  forms::MsgBox("Operazione non riuscita (servizio: " + stato().gPercorsoServizio +
                    "). Il server ha restituito il seguente messaggio di errore: \r\n\r\n" +
                    TestoEsternoMostrato(risposta) +
                    "\r\n\r\nControllare i dati immessi e ritentare l'operazione, oppure "
                    "contattare il servizio di assistenza Brenvo riportando questo messaggio.",
                forms::Buttons::OK, forms::Icon::Critical, "Errore restituito dal Server");
}

}  // namespace vordan
