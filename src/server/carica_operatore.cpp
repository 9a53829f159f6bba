// The six loaders of the operator files: each loads through CaricaFileOperatore and then
// does what its caller expects of an empty file and of a failure. The table is rolled back
// before any message, so what the user reads about is a table left as it was.
#include "server/carica_operatore.h"

#include <string>

#include "core/cartella_programma.h"
#include "database/tabelle_decodifica.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"
#include "server/file_operatore.h"

namespace vordan::server {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kInstallazione = "Installazione Base Dati";
constexpr std::string_view kAggiornamento = "Aggiornamento Base Dati";
// Most failure messages put a line feed before the carriage return; two put CR LF.
constexpr std::string_view kLfCr = "\n\r";
constexpr std::string_view kCrLf = "\r\n";

void avvisa(std::string_view testo, std::string_view titolo) {
  forms::MsgBox(testo, forms::Buttons::OK, forms::Icon::Critical, titolo);
}

void segnalaErrore(const RuntimeError& errore, std::string_view aCapo, std::string_view contesto,
                   std::string_view titolo) {
  avvisa("Errore " + std::to_string(errore.number()) + " --> " + errore.description() +
             std::string(aCapo) + std::string(contesto),
         titolo);
}

// The installation left incomplete: without operator rows the next start installs again.
void svuotaOperatore(db::Connection& connessione) {
  connessione.execute("DELETE FROM Operatore");
}

}  // namespace

void InstallaOperatori(db::Connection& connessione, const fs::path& file, std::string_view tabella,
                       database::AvanzamentoCaricamento& avanzamento) {
  long long righe = 0;
  try {
    righe = CaricaFileOperatore(connessione, file, tabella, FileOperatore::Operatori,
                                ModoScrittura::SoloAggiunta, &avanzamento);
  } catch (const RuntimeError& errore) {
    segnalaErrore(errore, kLfCr, "durante il caricamento dei dati anagrafici dell' OPERATORE",
                  kInstallazione);
    svuotaOperatore(connessione);
    ChiudiETermina(connessione);
  }
  if (righe > 0) return;
  avvisa(
      "ATTENZIONE: dal server della Regione non è stato scaricato alcun OPERATORE da caricare "
      "nella base dati.\r\nImpossibile utilizzare il programma. Riavviarlo dal menu' Programmi "
      "per tentare una riacquisizione.",
      kInstallazione);
  ChiudiETermina(connessione);
}

void InstallaComponenti(db::Connection& connessione, const fs::path& file,
                        std::string_view tabella, database::AvanzamentoCaricamento& avanzamento) {
  long long righe = 0;
  try {
    righe = CaricaFileOperatore(connessione, file, tabella, FileOperatore::Componenti,
                                ModoScrittura::SoloAggiunta, &avanzamento);
  } catch (const RuntimeError& errore) {
    segnalaErrore(errore, kLfCr, "durante il caricamento dei dati anagrafici dei COMPONENTI",
                  kInstallazione);
    svuotaOperatore(connessione);
    forms::runTime().endProgram();
  }
  if (righe > 0) return;
  avvisa(
      "ATTENZIONE: dal server della Regione non è stato scaricato alcun COMPONENTE da caricare "
      "nella base dati.\r\nImpossibile utilizzare il programma. Riavviare l'applicativo dal "
      "menu' Programmi per tentare una riacquisizione",
      kInstallazione);
  svuotaOperatore(connessione);
  ChiudiETermina(connessione);
}

bool AggiornaOperatori(db::Connection& connessione, const fs::path& file, std::string_view tabella,
                       database::AvanzamentoCaricamento& avanzamento) {
  try {
    CaricaFileOperatore(connessione, file, tabella, FileOperatore::Operatori,
                        ModoScrittura::RiscritturaPerChiave, &avanzamento);
  } catch (const RuntimeError& errore) {
    segnalaErrore(errore, kLfCr, "durante il caricamento dei dati anagrafici dell' OPERATORE",
                  kAggiornamento);
    ChiudiETermina(connessione);
  }
  return true;
}

bool AggiornaComponenti(db::Connection& connessione, const fs::path& file,
                        std::string_view tabella, database::AvanzamentoCaricamento& avanzamento) {
  long long righe = 0;
  try {
    righe = CaricaFileOperatore(connessione, file, tabella, FileOperatore::Componenti,
                                ModoScrittura::RiscritturaPerChiave, &avanzamento);
  } catch (const RuntimeError& errore) {
    segnalaErrore(errore, kCrLf, "durante il caricamento dei dati anagrafici dei Componenti",
                  kAggiornamento);
    ChiudiETermina(connessione);
  }
  if (righe > 0) return true;
  avvisa(
      "ATTENZIONE: non sono stati scaricati dal server della Regione dati anagrafici "
      "significativi per i Componenti dell'Operatore utilizzatore dell'applicativo.\r\n"
      "Impossibile continuare l'operazione di aggiornamento. Tentare una riacquisizione",
      kAggiornamento);
  return false;
}

bool CaricaOperatori(db::Connection& connessione, const fs::path& file, std::string_view tabella) {
  long long righe = 0;
  try {
    righe = CaricaFileOperatore(connessione, file, tabella, FileOperatore::Operatori,
                                ModoScrittura::RiscritturaPerChiave, nullptr);
  } catch (const RuntimeError& errore) {
    segnalaErrore(errore, kLfCr, "durante il caricamento dei dati anagrafici dell' OPERATORE/I",
                  kInstallazione);
    return false;
  }
  if (righe > 0) return true;
  avvisa(
      "ATTENZIONE: non è presente alcun OPERATORE da caricare nella base dati.\r\n"
      "Errore di aggiornamento",
      kAggiornamento);
  ChiudiETermina(connessione);
}

bool CaricaComponenti(db::Connection& connessione, const fs::path& file, std::string_view tabella) {
  long long righe = 0;
  try {
    righe = CaricaFileOperatore(connessione, file, tabella, FileOperatore::Componenti,
                                ModoScrittura::RiscritturaPerChiave, nullptr);
  } catch (const RuntimeError& errore) {
    segnalaErrore(errore, kCrLf, "durante il caricamento dei dati dei componenti",
                  kAggiornamento);
    ChiudiETermina(connessione);
  }
  if (righe > 0) return true;
  avvisa(
      "ATTENZIONE: il file compo.txt è vuoto.\r\n"
      "Impossibile continuare l'operazione di aggiornamento.",
      kAggiornamento);
  return false;
}

namespace {

// Deletes the file; true when it is gone. A file that is not there at all is the caller's
// failure, as a deletion of a missing file always is.
bool cancella(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) vordan::raise(errors::FileNotFound);
  fs::remove(file, ec);
  return !fs::exists(fs::symlink_status(file, ec));
}

}  // namespace

void CancellaFileOperatore(db::Connection& connessione) {
  std::string rimasti;
  if (!cancella(fileNelProgramma("oper.txt"))) rimasti += "oper.txt  \r\n";
  if (!cancella(fileNelProgramma("compo.txt"))) rimasti += "compo.txt\r\n";
  if (rimasti.empty()) return;
  avvisa("ATTENZIONE: non è stato possibile cancellare i seguenti files:\r\n" + rimasti +
             "Il programma ora terminerà. Per completare correttamente l'installazione "
             "sarà necessario rimuovere manualmente i suddetti files prima di riavviare "
             "l'applicativo.",
         kInstallazione);
  ChiudiETermina(connessione);
}

void ChiudiETermina(db::Connection& connessione) {
  connessione.close();
  forms::runTime().endProgram();
}

}  // namespace vordan::server
