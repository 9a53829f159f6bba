#include "import/copia_sicurezza_import.h"

#include "core/connessioni.h"
#include "core/copie_sicurezza.h"
#include "core/errore_intercettato.h"
#include "core/sposta_file.h"
#include "import/controllo_preliminare.h"
#include "import/verifica_copia_import.h"
#include "platform/db/connection.h"
#include "platform/db/lock_file.h"
#include "platform/forms/runtime.h"

namespace vordan::import {

namespace {

// As Crea_DB_Backup reopens it: exclusively, whatever the installation type.
void riapri(db::Connection& connessione) { ApriConnessione(connessione, ProviderJet, true); }

void riapriSePuoi(db::Connection& connessione) {
  if (connessione.isOpen()) return;
  try {
    riapri(connessione);
  } catch (...) {
    // Reported by the failure of the next step that needs the connection.
    (void)erroreCorrente();
  }
}

// The copy is back: the import is undone whatever the reopening says. A database that does
// not open now did not open before the import either (it is the same bytes): the user is
// told so, with its error, and not that the undo failed.
void riapriDopoRipristino(db::Connection& connessione, const std::string& percorsoDB) {
  try {
    riapri(connessione);
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox("L'importazione è stata annullata: la base dati è stata ripristinata com'era prima "
                  "dell'importazione, ma non è possibile aprirla.\r\n" +
                      std::to_string(errore.numero) + " - " + errore.descrizione + "\r\n\r\nBase dati: " +
                      percorsoDB + FileRipristinatoDietroCollegamento(percorsoDB) +
                      "\r\n\r\nSe la base dati è danneggiata, recuperarla da un salvataggio precedente con "
                      "\"Salvataggio/ Recupero Dati\" oppure rivolgersi all'assistenza tecnica.",
                  forms::Buttons::OK, forms::Icon::Critical, "DICHIARAZIONE DI SPESA");
  }
}

}  // namespace

bool Ripristina_DB_Backup(db::Connection& connessione, const std::string& percorsoDB) {
  const std::string copia = NomeCopiaImport(percorsoDB);
  try {
    connessione.close();
    if (!CopiaImportPresente(percorsoDB)) {
      forms::MsgBox("La base dati di BaqckUp non è presente. Non è possibile ripristinarla.");
      riapriSePuoi(connessione);
      return false;
    }
    // One rename: at every moment the database holds either the imported database or the
    // whole copy, never nothing; through a link, the file it leads to takes the copy. The
    // exclusive lock is held across the copy's check and the rename, so no other start or
    // workstation finds the database free in between.
    std::string difetto;
    {
      db::detail::LockFile esclusiva;
      esclusiva.acquire(percorsoDB, true);
      difetto = VerificaCopiaImport(percorsoDB).difetto;
      if (difetto.empty()) SpostaFile(copia, percorsoDB, text::Links::Follow);
    }
    if (difetto.empty()) {
      riapriDopoRipristino(connessione, percorsoDB);
      return true;
    }
    forms::MsgBox(TestoCopiaRifiutata(percorsoDB, difetto) +
                      "\r\n\r\nLa base dati non è stata sostituita e la copia di sicurezza è rimasta al suo "
                      "posto: conservarle entrambe per l'assistenza tecnica.",
                  forms::Buttons::OK, forms::Icon::Critical, "DICHIARAZIONE DI SPESA");
    riapriSePuoi(connessione);
    return false;
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox("Ripristina_DB_Backup - " + std::to_string(errore.numero) + " - " + errore.descrizione,
                  forms::Buttons::OK, forms::Icon::Critical, "DICHIARAZIONE DI SPESA");
    riapriSePuoi(connessione);
    return false;
  }
}

}  // namespace vordan::import
