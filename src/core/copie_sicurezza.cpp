#include "core/copie_sicurezza.h"

#include "core/connessioni.h"
#include "core/errore_intercettato.h"
#include "core/record.h"
#include "core/sposta_file.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"
#include "platform/text/atomic_replace.h"
#include "versione.h"

namespace vordan {

namespace {

// A journal under the copy's name is none of the copy's: one left beside an earlier copy
// (a put-back keeps it there rather than carry it to the database) would be played back by
// the first opening of the new copy, or refuse the opening that checks it. It goes first:
// no copy stands beside it.
void rimuoviGiornaliEstranei(const std::filesystem::path& copia) {
  for (const char* coda : {"-journal", "-wal", "-shm"}) RimuoviSePresente(copia.string() + coda);
}

}  // namespace

void CopiaBaseDati(const std::filesystem::path& origine, const std::filesystem::path& destinazione) {
  // Opening exclusively also proves the file is a database of ours and finishes any write
  // an interrupted program left in its journal, so the bytes copied are consistent.
  db::Connection guardia;
  guardia.open(origine, PasswordBaseDati, db::Mode::Exclusive);
  rimuoviGiornaliEstranei(destinazione);
  // Every copy has a name of the program's: a link there gives way to the copy.
  CopiaSostituendo(origine, destinazione, text::Links::Replace);
}

std::string NomeCopiaImport(const std::string& percorsoDB) {
  return text::linkTarget(percorsoDB).string() + "_IMPORT";
}

std::string NomeSegnoImport(const std::string& percorsoDB) { return NomeCopiaImport(percorsoDB) + ".in_corso"; }

bool CopiaImportPresente(const std::string& percorsoDB) {
  std::error_code errore;
  const std::filesystem::file_status tipo = std::filesystem::symlink_status(NomeCopiaImport(percorsoDB), errore);
  return std::filesystem::is_regular_file(tipo) || std::filesystem::is_symlink(tipo);
}

std::string FileRipristinatoDietroCollegamento(const std::string& percorsoDB) {
  std::error_code errore;
  if (!std::filesystem::is_symlink(percorsoDB, errore)) return {};
  return "\r\nIl file ripristinato è " + text::linkTarget(percorsoDB).string() + ", a cui porta il collegamento " +
         percorsoDB + ": il collegamento resta com'era.";
}

bool ImportInterrottoPresente(const std::string& percorsoDB) {
  std::error_code errore;
  // A link under the copy's name counts too: every opening stops at it, and the SERVER's
  // start refuses to put it back, rather than open a database that may be half imported.
  return std::filesystem::is_regular_file(NomeSegnoImport(percorsoDB), errore) && CopiaImportPresente(percorsoDB);
}

void TerminaPerImportInterrotto() {
  forms::MsgBox("Un'importazione dei dati si è interrotta prima di terminare e la base dati deve essere "
                "ripristinata com'era prima dell'importazione: fino ad allora non può essere utilizzata.\r\n\r\n"
                "Il ripristino viene eseguito all'avvio del programma sulla postazione SERVER, quando nessun'altra "
                "postazione è connessa alla base dati.\r\n"
                "Chiudere il programma su tutte le postazioni e avviarlo sulla postazione SERVER.",
                forms::Buttons::OK, forms::Icon::Exclamation, "DICHIARAZIONE DI SPESA");
  forms::runTime().endProgram();
}

std::string NomeCopiaVersione(const std::string& percorso) {
  return percorso + "_" + versione::Timbro;
}

std::string NomeSegnoAggiornamento(const std::string& percorso) {
  return NomeCopiaVersione(percorso) + ".in_corso";
}

bool Crea_DB_Backup(const std::string& percorso) {
  const std::string copia = NomeCopiaVersione(percorso);
  bool chiusa = false;
  try {
    connessione().close();
    chiusa = true;
    CopiaBaseDati(percorso, copia);
    forms::MsgBox("E' stata creata una copia di back up della base dati (" + copia + ")");
    ApriConnessioneEsclusiva();
    return true;
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox("Crea_DB_Backup - " + std::to_string(errore.numero) + " - " + errore.descrizione,
                  forms::Buttons::OK, forms::Icon::Critical, "Vordan");
    if (chiusa && !connessione().isOpen()) ApriConnessioneEsclusiva();
    return false;
  }
}

bool CreaBackupDBVersione(const std::string& prefisso) {
  try {
    const std::filesystem::path copia =
        std::filesystem::path(stato().gCartellaProgramma) /
        (prefisso + "_" + CreaMarcaTemporale() + "_" + versione::Timbro + ".MDB");
    CopiaBaseDati(stato().gPercorsoDB, copia);
    forms::MsgBox("E' stata creata una copia di back up della base dati \r\n\r\n" + copia.string());
    return true;
  } catch (...) {
    forms::MsgBox(erroreCorrente().descrizione);
    return false;
  }
}

}  // namespace vordan
