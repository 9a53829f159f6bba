#include "import/import_interrotto.h"

#include <filesystem>
#include <system_error>

#include "core/errore_intercettato.h"
#include "core/stato_globale.h"
#include "core/sposta_file.h"
#include "import/controllo_preliminare.h"
#include "platform/db/lock_file.h"
#include "platform/forms/runtime.h"
#include "platform/text/atomic_replace.h"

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

std::string NomeSegnoImport(const std::string& percorsoDB) { return NomeCopiaImport(percorsoDB) + ".in_corso"; }

SegnoImportInCorso::SegnoImportInCorso(const std::string& percorsoDB) {
  if (!esiste(NomeCopiaImport(percorsoDB))) return;
  const std::string segno = NomeSegnoImport(percorsoDB);
  if (!text::replaceFile(segno, "Importazione in corso\r\n")) segno_ = segno;
}

SegnoImportInCorso::~SegnoImportInCorso() { Togli(); }

void SegnoImportInCorso::Togli() {
  if (segno_.empty()) return;
  rimuovi(segno_);
  segno_.clear();
}

bool RipristinaImportInterrotto(const std::string& percorsoDB) {
  const std::string segno = NomeSegnoImport(percorsoDB);
  if (!esiste(segno)) return false;
  if (stato().gRuoloPostazione == "CLIENT") return false;
  // A run that still lives holds the database: its mark, copy and journal are its own.
  db::detail::LockFile esclusiva;
  try {
    esclusiva.acquire(percorsoDB, true);
  } catch (...) {
    (void)erroreCorrente();
    return false;
  }
  // The run may have ended while the lock was being taken: its mark is then gone.
  if (!esiste(segno)) return false;
  const std::string copia = NomeCopiaImport(percorsoDB);
  if (!esiste(copia)) {
    // The run had put its copy back, or had none: nothing between two states is left.
    rimuovi(segno);
    return false;
  }
  try {
    // The rollback journal of the killed run belongs to the database being replaced:
    // left there, the next opening would play it back over the copy.
    for (const char* coda : {"-journal", "-wal", "-shm"}) {
      std::error_code errore;
      fs::remove(percorsoDB + coda, errore);
      if (errore) throw fs::filesystem_error("Impossibile rimuovere il file", percorsoDB + coda, errore);
    }
    SpostaFile(copia, percorsoDB);
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox("Un'importazione dei dati si è interrotta prima di terminare e non è stato possibile "
                  "ripristinare la base dati com'era prima dell'importazione.\r\n" +
                      std::to_string(errore.numero) + " - " + errore.descrizione +
                      "\r\n\r\nRiavviare l'applicazione; se il problema persiste contattare l'assistenza tecnica.",
                  forms::Buttons::OK, forms::Icon::Critical, TitoloImport);
    return false;
  }
  rimuovi(segno);
  forms::MsgBox("Un'importazione dei dati si è interrotta prima di terminare.\r\n"
                "La base dati è stata ripristinata com'era prima dell'importazione.",
                forms::Buttons::OK, forms::Icon::Exclamation, TitoloImport);
  return true;
}

}  // namespace vordan::import
