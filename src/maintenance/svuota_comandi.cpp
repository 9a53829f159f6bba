#include "maintenance/svuota_comandi.h"

#include <functional>

#include "core/connessioni.h"
#include "core/copie_sicurezza.h"
#include "core/errore_intercettato.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "maintenance/svuota_db.h"
#include "platform/db/connection.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/clock.h"
#include "platform/text/format.h"

namespace vordan::maintenance {

namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;

constexpr const char* TitoloSvuotamento = "Svuotamento base dati";

std::string cartellaSenzaBarra() {
  std::string cartella = stato().gCartellaProgramma;
  while (cartella.size() > 1 && cartella.back() == '/') cartella.pop_back();
  return cartella;
}

// After a failure the window must not be left on a closed connection: exclusively when
// the file is free, else as the installation opens it (another workstation that came in
// while the connection was closed keeps it shared). What cannot be reopened stays closed.
void ripristinaConnessione() {
  if (connessione().isOpen()) return;
  try {
    ApriConnessioneEsclusiva();
    return;
  } catch (...) {
    (void)erroreCorrente();
  }
  try {
    ConnettiDB("ADO");
  } catch (...) {
    (void)erroreCorrente();
  }
}

// Runs one step of a command. A failure is told ("Errore", number, description) with the
// hourglass off; under "DEBUG" the developer may then run the step again ("RESUME": OK),
// or give it up (Cancel). False when the step failed and was given up.
bool passoRiprendibile(const std::function<void()>& passo, forms::ScopedHourglass& clessidra) {
  for (;;) {
    try {
      passo();
      return true;
    } catch (...) {
      const ErroreIntercettato errore = erroreCorrente();
      clessidra.off();
      MostraErrore(errore, "Errore");
      if (!RiprendiInDebug("RESUME")) return false;
      clessidra.on();
    }
  }
}

// The copy, then `lavoro` (one transaction) under the hourglass, each a step of its own.
// False after the error's message, with nothing deleted and the connection reopened where
// possible.
bool eseguiConCopia(const std::function<void(forms::ScopedHourglass&)>& lavoro) {
  forms::ScopedHourglass clessidra;
  if (passoRiprendibile([&] { CopiaERiapriEsclusiva(clessidra); }, clessidra) &&
      passoRiprendibile([&] { lavoro(clessidra); }, clessidra))
    return true;
  ripristinaConnessione();
  return false;
}

// The notice before the recomputation, shown without the hourglass.
AvvisoRicalcolo avvisoRicalcolo(forms::ScopedHourglass& clessidra) {
  return [&clessidra] {
    clessidra.off();
    forms::MsgBox(
        "Verrà ora ricalcolata la disponibilità residua dei giustificativi collegati alle pratiche "
        "selezionate.");
    clessidra.on();
  };
}

// The shared run of the dossier and year commands: the copy, then the deletions and the
// recomputation, which tell the user before they recompute.
bool EseguiSvuotamento(const std::function<void(const AvvisoRicalcolo&)>& eliminazione) {
  return eseguiConCopia(
      [&](forms::ScopedHourglass& clessidra) { eliminazione(avvisoRicalcolo(clessidra)); });
}

EsitoComando esitoSvuotamento(bool riuscito) {
  if (riuscito) {
    forms::MsgBox("Operazione di svuotamento completata");
    return EsitoComando::Completato;
  }
  forms::MsgBox(
      "Si è verificato un errore in fase di svuotamento della base dati.\r\n"
      "Ritentare l'operazione, se il problema permane contattare l'assistenza tecnica riportando "
      "questo messaggio.");
  return EsitoComando::Fallito;
}

}  // namespace

std::string NomeCopiaSvuotamento(const Date& adesso) {
  return "VordanBU" + text::Format(adesso, "ddmmyyyy") + text::Format(adesso, "hhnnss") + "Quinterell.mdb";
}

void CopiaERiapriEsclusiva(forms::ScopedHourglass& clessidra) {
  const std::string nome = NomeCopiaSvuotamento(text::Now());
  clessidra.on();
  connessione().close();
  CopiaBaseDati(stato().gPercorsoDB, std::filesystem::path(stato().gCartellaProgramma) / nome);
  clessidra.off();
  forms::MsgBox("E' stato creato il file di backup \r\n" + nome + "\r\n all'interno della cartella \r\n" +
                cartellaSenzaBarra());
  clessidra.on();
  ApriConnessioneEsclusiva();
}

EsitoComando ComandoElimina(const std::vector<std::string>& pratiche) {
  if (forms::MsgBox("Confermando l'operazione verrà effettuata la cancellazione di tutte le quote parti "
                    "legate alle pratiche selezionate. Procedere?",
                    Buttons::YesNo, Icon::None, TitoloSvuotamento) != Answer::Yes)
    return EsitoComando::Annullato;
  return esitoSvuotamento(EseguiSvuotamento(
      [&](const AvvisoRicalcolo& avviso) { EliminaQuotePratiche(connessione(), pratiche, avviso); }));
}

EsitoComando ComandoEliminaAnnualita(const std::vector<std::string>& pratiche, const std::vector<long>& annualita) {
  if (forms::MsgBox("Confermando l'operazione verrà effettuata la cancellazione di tutte le quote parti CIF "
                    "legate alle annualità selezionate. Procedere?",
                    Buttons::YesNo, Icon::None, TitoloSvuotamento) != Answer::Yes)
    return EsitoComando::Annullato;
  return esitoSvuotamento(EseguiSvuotamento([&](const AvvisoRicalcolo& avviso) {
    EliminaQuoteAnnualita(connessione(), pratiche, annualita, avviso);
  }));
}

EsitoComando ComandoSvuotaDB() {
  if (forms::MsgBox("Procedere con lo svuotamento della base dati?", Buttons::YesNo, Icon::None,
                    "Cancellazione giustificativi e quote parte") != Answer::Yes)
    return EsitoComando::Annullato;
  if (!eseguiConCopia([](forms::ScopedHourglass&) { SvuotaBaseDati(connessione()); }))
    return EsitoComando::Fallito;
  forms::MsgBox("Svuotamento effettuato.");
  return EsitoComando::Completato;
}

}  // namespace vordan::maintenance
