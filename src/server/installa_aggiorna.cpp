#include "server/installa_aggiorna.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/cartella_programma.h"
#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "core/resoconti.h"
#include "core/splash_screen.h"
#include "core/stato_globale.h"
#include "database/regime_contabile.h"
#include "database/tabelle_decodifica.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "server/carica_operatore.h"
#include "server/frm_inst_oper.h"
#include "server/frm_nreg.h"

namespace vordan::server {

namespace {

namespace fs = std::filesystem;
using forms::Answer;
using forms::Buttons;
using forms::Icon;

constexpr const char* FileOperatori = "oper.txt";
constexpr const char* FileComponenti = "compo.txt";

bool presente(const char* nome) { return fs::exists(fileNelProgramma(nome)); }

std::string messaggioErroreImprevisto(const ErroreIntercettato& errore) {
  return TestoErrore(errore) +
         "\r\n\r\nSi è verificato un errore imprevisto.\r\n"
         "Riavviare l'applicativo. Se il problema dovesse persistere, contattare "
         "l'assistenza tecnica.";
}

// One step under the procedure's error trap. A failure is reported and the program ends
// with the connection closed; under "DEBUG" Retry runs the step again and Cancel ends, so a
// failure that does not go away cannot hold the start in a loop.
template <class Passo>
auto eseguiPasso(db::Connection& connessione, Passo&& passo) -> decltype(passo()) {
  for (;;) {
    try {
      return passo();
    } catch (const std::exception&) {
      const std::string testo = messaggioErroreImprevisto(erroreCorrente());
      SplashScreen::chiudiSeVisibile();
      const char* const titolo = "Errore di installazione/aggiornamento";
      if (ModalitaDebug()) {
        if (forms::MsgBox(testo, Buttons::RetryCancel, Icon::Critical, titolo) == Answer::Retry)
          continue;
      } else {
        forms::MsgBox(testo, Buttons::OK, Icon::Critical, titolo);
      }
      ChiudiETermina(connessione);
    }
  }
}

long long contaRighe(db::Connection& connessione, const char* sql) {
  return connessione.scalar(sql).asInteger();
}

// The two files of the operator service must both be there; otherwise the start cannot
// go on and the next one tries again.
void verificaFileOperatore(db::Connection& connessione, const char* testo, const char* titolo) {
  if (presente(FileOperatori) && presente(FileComponenti)) return;
  forms::MsgBox(testo, Buttons::OK, Icon::Critical, titolo);
  ChiudiETermina(connessione);
}

void installa(db::Connection& connessione, database::AvanzamentoCaricamento& finestra) {
  StatoGlobale& s = stato();
  SplashScreen::chiudiSeVisibile();
  finestra.mostraTitolo("INSTALLAZIONE");
  s.gPrimaInstallazione = true;

  MostraFrmInstOper();
  verificaFileOperatore(connessione,
                        "ATTENZIONE: la base dati è incompleta. Non sono stati scaricati dal "
                        "server della Regione tutti i dati necessari. Riavviare l'applicativo "
                        "per tentare una riacquisizione.",
                        "Installazione Base Dati");

  // Whatever ends the program from here to the regime (a loader, the deletion of the
  // files, a failure, the user closing the program at the regime question) takes the
  // operator and its components away again: the next start installs afresh.
  db::Transaction installazione(connessione);
  {
    forms::ScopedHourglass clessidra;
    InstallaOperatori(connessione, fileNelProgramma(FileOperatori), "Operatore", finestra);
    InstallaComponenti(connessione, fileNelProgramma(FileComponenti), "Componenti", finestra);
    eseguiPasso(connessione, [&] { CancellaFileOperatore(connessione); });
  }

  database::LeggiRegimeContabile(connessione);
  if (s.gRegimeContabile.empty()) s.gRegimeContabile = ChiediRegimeContabile();
  eseguiPasso(connessione, [&] {
    connessione.execute("UPDATE Operatore SET RegimeContabile = ?1", {s.gRegimeContabile});
    installazione.commit();
  });
}

void aggiorna(db::Connection& connessione, database::AvanzamentoCaricamento& finestra) {
  stato().gPrimaInstallazione = false;
  if (!presente(FileOperatori) || !presente(FileComponenti)) return;
  SplashScreen::chiudiSeVisibile();
  finestra.mostraTitolo("AGGIORNAMENTO");
  verificaFileOperatore(connessione,
                        "ATTENZIONE: la base dati è incompleta. Dal server della Regione non "
                        "sono stati scaricati tutti i dati necessari. Riavviare l'applicativo e "
                        "tentare una riacquisizione.",
                        "Aggiornamento Base Dati");
  forms::ScopedHourglass clessidra;
  AggiornaOperatori(connessione, fileNelProgramma(FileOperatori), "Operatore", finestra);
  // An empty compo.txt only gets the loader's own message.
  AggiornaComponenti(connessione, fileNelProgramma(FileComponenti), "Componenti", finestra);
  eseguiPasso(connessione, [&] { CancellaFileOperatore(connessione); });
}

using ChiaveOperatore = std::pair<std::string, std::string>;

std::vector<ChiaveOperatore> operatoriSenzaInstallazione(db::Connection& connessione) {
  auto righe = connessione.prepare(
      "SELECT A.GrupOpe, A.Operatore From Operatore A Where "
      "Not Exists (Select 1 From Installazione B Where "
      "A.GrupOpe=B.GrupOpe And A.Operatore = B.Operatore) ORDER BY A.GrupOpe, A.Operatore");
  std::vector<ChiaveOperatore> operatori;
  while (righe.step())
    operatori.emplace_back(ConvertiInTesto(righe.column(0), "str"),
                           ConvertiInTesto(righe.column(1), "str"));
  return operatori;
}

// Decided on the operators that have no row rather than on comparing the two counts: a
// row left by an operator no longer in the table would make the counts equal while the
// current operator has no number, and every start would then end for want of it.
void assegnaNumeriInstallazione(db::Connection& connessione) {
  const auto operatori =
      eseguiPasso(connessione, [&] { return operatoriSenzaInstallazione(connessione); });
  if (operatori.empty()) return;
  SplashScreen::chiudiSeVisibile();
  forms::MsgBox(
      "Verrà ora effettuato il recupero di un numero di installazione\r\n"
      "da internet, per la registrazione dell'applicativo.\r\n\r\n"
      "Premere OK per continuare...",
      Buttons::OK, Icon::Information, "Installazione");
  for (const auto& [gruppo, operatore] : operatori)
    eseguiPasso(connessione, [&] { MostraFrmnReg(connessione, gruppo, operatore); });
}

}  // namespace

void InstallaAggiorna(db::Connection& connessione, database::AvanzamentoCaricamento& finestra) {
  const long long operatori =
      eseguiPasso(connessione, [&] { return contaRighe(connessione, "SELECT count(*) FROM Operatore"); });
  if (operatori == 0)
    installa(connessione, finestra);
  else
    aggiorna(connessione, finestra);
  assegnaNumeriInstallazione(connessione);
}

std::string ChiediRegimeContabile() {
  const char* const domanda =
      "E' necessario impostare il REGIME CONTABILE\r\n"
      " che si intende utilizzare\r\n\r\n"
      "Indicare 'S' per ANNO SOLARE\r\n"
      " (DAL 1 - Gennaio AL 31 Dicembre )\r\n\r\n"
      " oppure  'F' per ANNO FORMATIVO\r\n"
      " (DAL 1 - Settembre AL 31 Agosto)";
  for (;;) {
    std::string risposta = forms::runTime().input(domanda, "Regime Contabile", "");
    for (char& c : risposta) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (risposta == "S" || risposta == "F") return risposta;
    forms::MsgBox("La tipologia specificata non è corretta.");
  }
}

bool OperatorePresente(db::Connection& connessione) {
  db::Recordset operatori;
  operatori.open(connessione, "Select Operatore from Operatore ORDER BY GrupOpe, Operatore");
  const std::string codice = ConvertiInTesto(operatori.field("Operatore"), "str");
  operatori.close();
  return !codice.empty();
}

}  // namespace vordan::server
