/*
 * Runs the operator's one-time choice of CIF mode. A local choice already made stops the command.
 * A readable central "S" or "N" is copied locally. Anything else leads to asking the user. An "N"
 * answer is registered centrally straight away. An "S" answer is registered only after the central
 * list of status-40 dossiers has been read and found not to block the flat rate.
 */
#include "cif/prima_scelta_cif.h"

#include <algorithm>
#include <cctype>

#include "cif/elenco_pratiche_cif.h"
#include "cif/richieste_scelta_cif.h"
#include "cif/scelta_cif.h"
#include "cif/scelta_cif_regole.h"
#include "cif/servizi_cif.h"
#include "core/stato_globale.h"
#include "platform/forms/runtime.h"
#include "platform/text/case.h"

namespace vordan::cif {

namespace {

using forms::Buttons;
using forms::Icon;

// The central registration of `scelta` and its outcome, told to the user.
void registraSceltaCentrale(const RichiesteSceltaCif& richieste, const std::string& scelta) {
  // scriviFlag reports its outcome as a bool. Either way the user is only told, so after a failure
  // the choice has to be repeated.
  if (richieste.scriviFlag(scelta)) {
    forms::MsgBox(
        "La registrazione presso gli archivi centrali della scelta della modalità di gestione "
        "dei Costi Indiretti di Funzionamento è stata effettuata con successo.",
        Buttons::OK, Icon::Information, "Scelta registrata.");
  } else {
    forms::MsgBox(
        "La registrazione presso gli archivi centrali della scelta della modalità di gestione "
        "dei Costi Indiretti di Funzionamento NON è andata a buon fine.\r\n"
        "Sarà necessario ripetere l'operazione. Se l'anomalia persisite contattare l'assistenza "
        "tecnica riportando questo messaggio.",
        Buttons::OK, Icon::Information, "Scelta NON registrata.");
  }
}

// The flat rate: refused while dossiers sent under the other mode block it.
void registraForfait(const RichiesteSceltaCif& richieste) {
  // The blocking list is read once, and that same text serves the failure check, the clearance
  // check and the report.
  const std::string elenco = richieste.elencoPraticheStato40();
  // A failed read stops the command before any central write, since the fundamental check could
  // not be made.
  if (LetturaCifFallita(elenco)) {
    forms::MsgBox(
        "A causa di una anomalia non è stato possibile effettuare un controllo fondamentale "
        "sugli archivi centrali.\r\n"
        "E' possibile riprovare in un secondo momento, se l'errore dovesse ripresentarsi sarà "
        "necessario contattare\r\n"
        "l'assitenza tecnica riportando questo messaggio",
        Buttons::OK, Icon::None, "");
    forms::runTime().setHourglass(false);
    return;
  }
  // The blocking list is handed to the report so the user sees which dossiers stop the flat rate.
  if (!ViaLiberaForfait(elenco)) {
    SegnalaPraticheBloccantiForfait(
        "Non è possibile attivare la Forfetizzazione dei costi Indiretti di Funzionamento in "
        "quanto sugli archivi centrali sono già presenti Consuntivi di pratiche interessate "
        "dalla scelta ma gestite senza forfetizzazione.\r\n"
        "Se la scelta della Forfetizzazione è fondantale occorre contattare i referenti "
        "provinciali e concordare la rimozione dei consuntivi già acquisiti collegati a queste "
        "pratiche.\r\n",
        elenco, "", "Consuntivi già trasmessi con precedente gestione CIF.");
    forms::runTime().setHourglass(false);
    return;
  }
  // "S" is written centrally only after both checks pass.
  registraSceltaCentrale(richieste, "S");
}

}  // namespace

void ScriviSceltaForfaitCIFlocale(const std::string& scelta) {
  ScriviSceltaForfaitOperatore(connessione(), scelta);
}

void SceltaGestioneCIF(const RichiesteSceltaCif& richieste) {
  // A non-empty local choice is final: the central archive is not read and the user is not asked
  // again.
  if (!LeggiSceltaForfaitOperatore().empty()) {
    forms::MsgBox(
        "La scelta sulla modalità di gestione è già stata effettuata e registrata.\r\n"
        "Non è possibile variare la scelta operata. Consultare la guida in linea e, se "
        "necessario, consultare il proprio referente provinciale.",
        Buttons::OK, Icon::Information, "Scelta già effettuata.");
    return;
  }
  const std::string centrale = richieste.leggiFlagCentrale();
  if (!FlagCentraleLetto(centrale)) {  // "Errore": the archive could not be read
    forms::MsgBox(
        "Operazione di verifica sugli archivi centrali non effettuabile, ritentare "
        "l'operazione.\r\n"
        "Se l'anomalia persiste contattare l'assistenza tecnica riportando questo messaggio.",
        Buttons::OK, Icon::Information, "Anomalia accesso archivio centrale.");
    return;
  }
  // A choice the central archive already holds is copied locally without asking. Any other
  // readable value falls through to the question.
  if (centrale == "S" || centrale == "N") {
    ScriviSceltaForfaitCIFlocale(centrale);
    return;
  }
  // The answer is upper-cased, so "s" and "n" are accepted. Any other text, such as "SI" or " S",
  // takes the unexpected-value branch.
  const std::string risposta = text::toUpper(forms::runTime().input(
      "Digitare 'S' se si desidera utilizzare la Forfetizzazione dei Costi Indiretti di "
      "Funzionamento\r\n"
      "Digitare 'N' se si desidera NON utilizzare la Forfetizzazione dei Costi Indiretti di "
      "Funzionamento\r\n",
      "Scelta modalità di gestione CIF."));
  if (risposta == "S") {
    registraForfait(richieste);
  } else if (risposta == "N") {
    // The head-office mode blocks nothing: it is registered as offered.
    registraSceltaCentrale(richieste, "N");
  } else {
    forms::MsgBox("Valore non previsto. La scelta della modalità di gestione dei CIF è stata "
                  "rimandata.",
                  Buttons::OK, Icon::None, "");
    forms::runTime().setHourglass(false);
  }
}

// Builds the request set from the window and runs the same command.
void SceltaGestioneCIF(FinestraRichiesta& f) { SceltaGestioneCIF(RichiesteDellaFinestra(f)); }

}  // namespace vordan::cif
