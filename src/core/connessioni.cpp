#include "core/connessioni.h"

#include <functional>
#include <memory>
#include <string>

#include "core/cfileini.h"
#include "core/copie_sicurezza.h"
#include "core/errore_intercettato.h"
#include "core/splash_screen.h"
#include "core/stato_globale.h"
#include "core/super_giornali.h"
#include "platform/db/compact.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/lock_file.h"
#include "platform/db/structure.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"

namespace vordan {

namespace {

void verificaProvider(std::string_view provider) {
  if (provider.empty())
    throw db::DbError(ProviderNonTrovato, "Provider non indicato: impossibile aprire la base dati.");
  if (!db::sameName(provider, ProviderJet))
    throw db::DbError(ProviderNonTrovato, "Impossibile trovare il provider " + std::string(provider) +
                                              ". Potrebbe non essere installato correttamente.");
}

std::string messaggioMultiutenza(const ErroreIntercettato& errore) {
  return TestoErrore(errore) + "\r\n\r\n" +
         "Qualche client potrebbe ancora essere connesso alla base dati. \r\n\r\n"
         "Il programma uscira a Windows.\r\n"
         "Chiudere tutti i client, riavviare l'applicativo SERVER e ritentare l'Operazione.";
}

// Runs one step of the compaction. Under "DEBUG" a failure shows an empty message whose
// Retry runs the step again and whose Cancel gives up, so a lasting failure cannot loop.
void eseguiRiprovandoInDebug(const std::function<void()>& passo, forms::ScopedHourglass& clessidra) {
  for (;;) {
    try {
      passo();
      return;
    } catch (...) {
      clessidra.off();
      if (stato().gRigaComando != "DEBUG" || forms::MsgBox("", forms::Buttons::RetryCancel) != forms::Answer::Retry)
        throw;
      clessidra.on();
    }
  }
}

// What every opening of the program's connections does once it holds the file's lock. No
// import can be live then (a live run holds the file exclusively), so the mark of one beside
// the file was left by a run that died, perhaps since the start looked for it: whatever this
// workstation saved would be thrown away when the copy goes back. The opening is undone,
// before anything reads the database, and the program ends. Holding the file alone, it also
// sweeps the super-journals of a killed compaction.
void dopoApertura(db::Connection& aperta) {
  if (ImportInterrottoPresente(stato().gPercorsoDB)) {
    aperta.close();
    SplashScreen::chiudiSeVisibile();
    TerminaPerImportInterrotto();
  }
  if (aperta.mode() == db::Mode::Exclusive) RimuoviSuperGiornali(stato().gPercorsoDB);
}

// Takes a shared lock on the database for as long as it lives, when it can: nobody holds the
// file alone meanwhile.
class PresaCondivisa {
 public:
  PresaCondivisa() {
    try {
      blocco_.acquire(stato().gPercorsoDB, false);
    } catch (...) {
      (void)erroreCorrente();  // held exclusively elsewhere already: nothing to keep
    }
  }

 private:
  db::detail::LockFile blocco_;
};

}  // namespace

void ApriConnessione(db::Connection& connessione, std::string_view provider, bool esclusiva) {
  verificaProvider(provider);
  connessione.open(stato().gPercorsoDB, PasswordBaseDati, esclusiva ? db::Mode::Exclusive : db::Mode::Shared);
}

void ConnettiDB(std::string_view modo) {
  if (modo == "ADO") {
    ApriConnessione(connessione(), ProviderJet, stato().gTipoInstallazione == "StandAlone");
    dopoApertura(connessione());
  } else if (modo == "DAO") {
    // A new handle: one still open keeps the file, and the new exclusive opening fails.
    auto dao = std::make_unique<db::Connection>();
    dao->open(stato().gPercorsoDB, PasswordBaseDati, db::Mode::Exclusive);
    dopoApertura(*dao);
    stato().gDatabaseDAO = std::move(dao);
  }
}

void ApriConnessioneEsclusiva() {
  fileINI().setSezione("Installazione");
  ApriConnessione(connessione(), fileINI().Leggi("PROVIDER", ""), true);
  dopoApertura(connessione());
}

bool RiapriConnessioneEsclusiva() {
  try {
    auto& attuale = stato().gConnessione;
    if (attuale && attuale->isOpen()) {
      attuale->close();
      attuale.reset();
    }
    ApriConnessioneEsclusiva();
    return true;
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    // The shared connection is gone: until the user has answered, no other workstation may
    // take the file alone (and start an import this one would reconnect onto).
    const PresaCondivisa presa;
    forms::MsgBox(messaggioMultiutenza(errore), forms::Buttons::OK, forms::Icon::Critical,
                  "Vordan - Multiutenza.");
    return false;
  }
}

void Compattazione() {
  forms::ScopedHourglass clessidra;
  SplashScreen::chiudiSeVisibile();
  try {
    // The layer compacts into a temporary file beside the database, checks the copy and
    // renames it over the original in one step; until then the original is untouched,
    // and a failure removes the temporary file.
    eseguiRiprovandoInDebug([] { db::compact(stato().gPercorsoDB, PasswordBaseDati); }, clessidra);
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    clessidra.off();
    forms::MsgBox("Compattazione - " + std::to_string(errore.numero) + " - " + errore.descrizione);
    return;
  }
  clessidra.off();
  forms::DoEvents();
  forms::MsgBox("Compattazione e ripristino della base dati effettuato.");
}

bool EsisteTabella(std::string_view nome) {
  db::Connection& c = connessione();
  return db::tableExists(c, nome) || db::queryExists(c, nome);
}

bool EsisteCampo(std::string_view campo, std::string_view tabella) {
  if (!EsisteTabella(tabella)) return false;
  if (campo == "1") return true;
  for (const std::string& colonna : db::readableColumns(connessione(), tabella))
    if (db::sameName(colonna, campo)) return true;
  return false;
}

}  // namespace vordan
