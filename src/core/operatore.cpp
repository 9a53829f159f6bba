/*
 * Loads the operator of this installation at start-up and ends the program when it cannot.
 * caricaPrimoOperatore reads the first Operatore row, ordered by GrupOpe and then Operatore, into
 * the shared state and looks for a matching Installazione row. LeggiOperatore turns a thrown
 * database error, or either failing outcome, into a message shown through termina, which never
 * returns.
 */
#include "core/operatore.h"

#include <exception>
#include <string>

#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "core/splash_screen.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"

namespace vordan {

namespace {

constexpr const char* TitoloBaseDati = "Base Dati";

enum class Esito { Trovato, TabellaVuota, SenzaInstallazione };

// The first operator into the working state, and whether it can be used.
Esito caricaPrimoOperatore(StatoGlobale& s) {
  auto operatori = connessione().prepare(
      "SELECT GrupOpe, Operatore, Denominazione FROM Operatore ORDER BY GrupOpe, Operatore");
  // No row leaves gGrupOpe, gOperatore and gDenominazione as they were.
  if (!operatori.step()) return Esito::TabellaVuota;
  s.gGrupOpe = ConvertiInTesto(operatori.column(0), "str");
  s.gOperatore = ConvertiInTesto(operatori.column(1), "str");
  s.gDenominazione = ConvertiInTesto(operatori.column(2), "str");
  // The three fields are already set here even when the Installazione row is missing, so the
  // message for SenzaInstallazione can name the operator.
  const bool installato =
      !connessione()
           .scalar("SELECT 1 FROM Installazione WHERE GrupOpe = ?1 AND Operatore = ?2 LIMIT 1",
                   {s.gGrupOpe, s.gOperatore})
           .isNull();
  return installato ? Esito::Trovato : Esito::SenzaInstallazione;
}

// Every failure goes through here, so code after a termina call never runs.
[[noreturn]] void termina(const std::string& testo, forms::Icon icona) {
  // The splash screen would hide the message that ends the program.
  SplashScreen::chiudiSeVisibile();
  forms::MsgBox(testo, forms::Buttons::OK, icona, TitoloBaseDati);
  forms::runTime().endProgram();
}

}  // namespace

void LeggiOperatore() {
  StatoGlobale& s = stato();
  Esito esito = Esito::Trovato;
  try {
    esito = caricaPrimoOperatore(s);
  } catch (const std::exception&) {
    // The error number and description are read inside the catch, while the caught error is still
    // the current one.
    const ErroreIntercettato errore = erroreCorrente();
    termina(
            "Errore " + std::to_string(errore.numero) + " - " + errore.descrizione +
                "\r\nImpossibile leggere l'Operatore dalla Base Dati. Impossibile continuare.",
            forms::Icon::Critical);
  }
  // No default is needed: Trovato returns, and the other two values end in termina, so no case
  // falls into the next.
  switch (esito) {
    case Esito::Trovato:
      return;
    case Esito::SenzaInstallazione:
      termina(
              "ATTENZIONE: numero di installazione non trovato per l'Operatore " + s.gGrupOpe +
                  " - " + s.gOperatore +
                  ".\r\nImpossibile continuare. Riavviare l'applicativo per tentare una "
                  "riacquisizione del numero di installazione.",
              forms::Icon::Critical);
    // This case alone uses the Information icon; the other two failures are Critical.
    case Esito::TabellaVuota:
      termina(
              "La Base Dati è vuota.\r\nImpossibile utilizzare il programma.\r\n\r\n"
              "Riavviare l'applicativo per tentare una riacquisizione dei dati dal server "
              "della Regione.",
              forms::Icon::Information);
  }
}

}  // namespace vordan
