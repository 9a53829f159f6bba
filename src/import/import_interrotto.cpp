#include "import/import_interrotto.h"

#include <filesystem>
#include <system_error>

#include "core/copie_sicurezza.h"
#include "core/errore_intercettato.h"
#include "core/stato_globale.h"
#include "core/sposta_file.h"
#include "import/controllo_preliminare.h"
#include "import/impronta_copia_import.h"
#include "import/verifica_copia_import.h"
#include "platform/db/lock_file.h"
#include "platform/forms/runtime.h"
#include "platform/text/atomic_replace.h"
#include "platform/text/runtime_error.h"

namespace vordan::import {

namespace fs = std::filesystem;

namespace {

constexpr const char* TitoloImport = "DICHIARAZIONE DI SPESA";

bool esiste(const std::string& percorso) {
  std::error_code errore;
  return fs::is_regular_file(percorso, errore);
}

void rimuovi(const std::string& percorso) {
  std::error_code errore;
  fs::remove(percorso, errore);
}

}  // namespace

SegnoImportInCorso::SegnoImportInCorso(const std::string& percorsoDB) {
  const std::string copia = NomeCopiaImport(percorsoDB);
  if (!esiste(copia)) return;
  // What the copy is now, as the pre-flight has just written it: a put-back trusts no
  // other file under its name.
  const ImprontaCopia impronta = LeggiImpronta(copia, errore_);
  if (errore_) return;
  const std::string segno = NomeSegnoImport(percorsoDB);
  // The mark is the program's own file: a link at its name gives way, never written through.
  errore_ = text::replaceFile(segno, TestoSegnoImport(impronta), text::Links::Replace);
  if (!errore_) segno_ = segno;
}

SegnoImportInCorso::~SegnoImportInCorso() { Togli(); }

void SegnoImportInCorso::Togli() {
  if (segno_.empty()) return;
  rimuovi(segno_);
  segno_.clear();
}

namespace {

// Takes the database's lock in the mode asked, without waiting; false when it is held
// against us (or cannot be taken at all).
bool prendiBloccoImport(db::detail::LockFile& blocco, const std::string& percorsoDB, bool esclusivo) {
  try {
    blocco.acquire(percorsoDB, esclusivo);
    return true;
  } catch (...) {
    (void)erroreCorrente();
    return false;
  }
}

constexpr const char* ImportInterrotto = "Un'importazione dei dati si è interrotta prima di terminare";

// What to do when the copy cannot go back for a cause of the folder or the disk: the
// files are kept, and the next start does the put-back once the cause is gone.
constexpr const char* RimedioDisponibilita =
    "Rendere di nuovo leggibile e scrivibile la cartella della base dati e liberare spazio sul disco se è "
    "pieno, poi avviare di nuovo il programma: la copia di sicurezza sarà verificata e rimessa al posto della "
    "base dati. Non eliminare la copia di sicurezza né il segno dell'importazione. Se il problema persiste "
    "rivolgersi all'assistenza tecnica.";

// The copy is not put back: the database stays, and so do the mark and the copy. A copy
// shown not to be the run's, or no sound database of ours, is for the user to see to; any
// other is kept for the next start.
void rifiutaCopiaImport(const std::string& percorsoDB, const std::string& segno, const VerificaCopia& verifica) {
  const std::string rimedio =
      verifica.daScartare
          ? "La base dati non è stata sostituita, ma può contenere una parte dei dati importati. Ripristinarla da "
            "una copia di back up precedente l'importazione (o rivolgersi all'assistenza tecnica), poi eliminare la "
            "copia di sicurezza e il segno dell'importazione: fino ad allora il programma non può utilizzare la "
            "base dati."
          : std::string("La base dati non è stata sostituita e nessun file è stato modificato. ") +
                RimedioDisponibilita;
  forms::MsgBox(std::string(ImportInterrotto) + ".\r\n" + TestoCopiaRifiutata(percorsoDB, verifica.difetto) +
                    "\r\nSegno dell'importazione: " + segno + "\r\n\r\n" + rimedio,
                forms::Buttons::OK, forms::Icon::Critical, TitoloImport);
}

// Puts the copy back over the database, the exclusive lock held. False when the copy was
// refused or the rename failed (the user has been told).
bool rimettiCopiaImport(const std::string& percorsoDB, const std::string& segno, const std::string& copia) {
  try {
    // Checked before the killed run's journal goes: a refused copy leaves the database
    // exactly as the run left it.
    if (const VerificaCopia verifica = VerificaCopiaImport(percorsoDB); !verifica.difetto.empty()) {
      rifiutaCopiaImport(percorsoDB, segno, verifica);
      return false;
    }
    // The rollback journal of the killed run belongs to the database being replaced:
    // left there, the next opening would play it back over the copy. The engine keeps it
    // beside the file the path leads to.
    const std::string reale = text::linkTarget(percorsoDB).string();
    for (const char* coda : {"-journal", "-wal", "-shm"}) RimuoviSePresente(reale + coda);
    // A journal beside the copy is none of the database's: it stays under the copy's name,
    // where no opening of the database looks, so the database is the copy's bytes (the next
    // copy written there removes it first). The copy goes where the database's link leads:
    // that file is the one the workstations share, and the link stays.
    SpostaFile(copia, percorsoDB, text::Links::Follow);
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox(std::string(ImportInterrotto) +
                      " e non è stato possibile ripristinare la base dati com'era prima dell'importazione.\r\n" +
                      std::to_string(errore.numero) + " - " + errore.descrizione + "\r\n\r\nBase dati: " +
                      percorsoDB + "\r\nCopia di sicurezza: " + copia + "\r\nSegno dell'importazione: " + segno +
                      "\r\n\r\nLa base dati non è stata sostituita. " + RimedioDisponibilita,
                  forms::Buttons::OK, forms::Icon::Critical, TitoloImport);
    return false;
  }
  rimuovi(segno);
  forms::MsgBox(std::string(ImportInterrotto) +
                    ".\r\nLa base dati è stata ripristinata com'era prima dell'importazione." +
                    FileRipristinatoDietroCollegamento(percorsoDB),
                forms::Buttons::OK, forms::Icon::Exclamation, TitoloImport);
  return true;
}

}  // namespace

bool RipristinaImportInterrotto(const std::string& percorsoDB) {
  const std::string segno = NomeSegnoImport(percorsoDB);
  if (!esiste(segno)) return false;
  if (stato().gRuoloPostazione != "CLIENT") {
    db::detail::LockFile esclusiva;
    if (prendiBloccoImport(esclusiva, percorsoDB, true)) {
      // The run may have ended while the lock was being taken: its mark is then gone.
      if (!esiste(segno)) return false;
      const std::string copia = NomeCopiaImport(percorsoDB);
      if (!CopiaImportPresente(percorsoDB)) {
        // The run had put its copy back, or had none: nothing between two states is left.
        rimuovi(segno);
        return false;
      }
      if (rimettiCopiaImport(percorsoDB, segno, copia)) return true;
      forms::runTime().endProgram();
    }
  }
  // This start may not, or cannot, put the copy back. A live run holds the database
  // exclusively, and then even the shared lock is refused: its mark and copy are its own,
  // and the opening that follows refuses this start as it always does.
  db::detail::LockFile condivisa;
  if (!prendiBloccoImport(condivisa, percorsoDB, false)) return false;
  // With the shared lock held no run can be live: a mark still there was left by a dead
  // one. Without its copy nothing is left between two states (the SERVER's start takes
  // the mark away).
  if (!ImportInterrottoPresente(percorsoDB)) return false;
  TerminaPerImportInterrotto();
}

}  // namespace vordan::import
