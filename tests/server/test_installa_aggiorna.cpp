// The operator's installation or update at start-up: nothing to do, the installation
// numbers asked only for the operators without one, the update from both files only, the
// regime question, the installation that ends halfway leaving no operator, and a new
// installation end to end against the stand-in services.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "../tools/standin/server_in_prova.h"
#include "base_dati_core.h"
#include "core/cfileini.h"
#include "core/stato_globale.h"
#include "database/tabelle_decodifica.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/text/runtime_error.h"
#include "server/installa_aggiorna.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using forms::Form;
using forms::Icon;

// The text expected when the download left the database incomplete, shown with the title
// "Installazione Base Dati".
const std::string Incompleta =
    "ATTENZIONE: la base dati è incompleta. Non sono stati scaricati dal server della Regione "
    "tutti i dati necessari. Riavviare l'applicativo per tentare una riacquisizione.";
// One row for oper.txt and one for compo.txt, in the #-quoted comma format, both for operator A.1.
// componenti() later reads A, 1, 1 from the second.
const std::string RigaOper = "#A#,#1#,#Ente Uno#,#EF#";
const std::string RigaCompo = "#A#,#1#,#1#,#SL#,#Sede legale#,#990205#,#Via Drea 1#";

using prova::clicca;
using prova::scrivi;

// The progress sink passed to InstallaAggiorna. It keeps every title shown, ignores file names and
// record counts, and forwards each table name to allaTabella, so a test can act while a given
// table loads.
class Finestra final : public database::AvanzamentoCaricamento {
 public:
  void mostraTitolo(std::string_view t) override { titoli.emplace_back(t); }
  void mostraFile(std::string_view) override {}
  void mostraTabella(std::string_view t) override {
    if (allaTabella) allaTabella(std::string(t));
  }
  void mostraRecord(long long) override {}
  std::vector<std::string> titoli;
  std::function<void(const std::string&)> allaTabella;
};

class InstallaAggiornaTest : public ConBaseDati {
 protected:
  void file(const char* nome, const std::string& riga) {
    writeBytes(cartella / nome, riga + "\r\n");
  }
  bool esiste(const char* nome) const { return fs::exists(cartella / nome); }
  // Runs the step; true when it ended the program. The connection is open again after it.
  bool installaAggiorna() {
    // If the step closed the connection, chiusa records it, and the connection is opened again
    // with the same path and password so the test's later queries still work.
    const bool terminato =
        terminaProgramma([this] { server::InstallaAggiorna(connessione(), finestra); });
    if (!connessione().isOpen()) {
      chiusa = true;
      connessione().open(base.connessione.path(), PasswordBaseDati);
    }
    return terminato;
  }
  // Ordered by group and operator, so comparisons do not depend on the order of insertion.
  static Righe operatori() {
    return righe("SELECT GrupOpe, Operatore, Denominazione, RegimeContabile FROM Operatore "
                 "ORDER BY GrupOpe, Operatore");
  }
  static Righe componenti() { return righe("SELECT GrupOpe, Operatore, Componente FROM Componenti"); }

  Finestra finestra;
  bool chiusa = false;
};

// Every operator has an Installazione row and there are no update files: the step shows no box, no
// form and no title, and it clears gPrimaInstallazione.
TEST_F(InstallaAggiornaTest, EveryOperatorWithARowAsksNothing) {
  esegui("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', 1), ('B', 2)");
  esegui("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('A', 1, 5), ('B', 2, 6)");
  stato().gPrimaInstallazione = true;
  EXPECT_FALSE(installaAggiorna());
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_TRUE(rt.modalForms.empty());
  EXPECT_TRUE(finestra.titoli.empty());
  EXPECT_FALSE(stato().gPrimaInstallazione);
}

// A row of an operator no longer in the table makes the counts equal; the operator without
// a row still gets its number, else every start would end for want of it.
TEST_F(InstallaAggiornaTest, ARowOfAnOperatorNoLongerThereDoesNotHideOneWithout) {
  // Two rows against two operators, but the row for C.3 belongs to no operator, so B.2 still has
  // none. Only B.2 gets the dialog.
  esegui("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', 1), ('B', 2)");
  esegui("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('A', 1, 5), ('C', 3, 6)");
  std::string titolo;
  rt.onModal([&](Form& f) { titolo = f.windowTitle().toStdString(); });
  EXPECT_FALSE(installaAggiorna());
  // The one box is the notice shown before the dialog.
  EXPECT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"FrmnReg"}));
  EXPECT_EQ(titolo, "Installazione Applicativo - B.2");
}

// A.1 has its number, so only B.2 is asked for one, after a single informational notice.
TEST_F(InstallaAggiornaTest, OnlyTheOperatorWithoutARowGetsTheDialogAfterOneNotice) {
  esegui("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', 1), ('B', 2)");
  esegui("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('A', 1, 5)");
  std::string titolo;
  rt.onModal([&](Form& f) { titolo = f.windowTitle().toStdString(); });
  // Closed without a number: the start goes on, and ends later for want of it.
  EXPECT_FALSE(installaAggiorna());
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Verrà ora effettuato il recupero di un numero di installazione\r\n"
            "da internet, per la registrazione dell'applicativo.\r\n\r\n"
            "Premere OK per continuare...");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  EXPECT_EQ(rt.messages[0].title, "Installazione");
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"FrmnReg"}));
  EXPECT_EQ(titolo, "Installazione Applicativo - B.2");
}

// The first run has only oper.txt: nothing changes, the file stays and no title is shown. The
// second run adds compo.txt. The update then replaces the name with "Ente Uno" but keeps
// RegimeContabile "F", loads the component and deletes both files.
TEST_F(InstallaAggiornaTest, TheUpdateNeedsBothFiles) {
  esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione, RegimeContabile) "
         "VALUES ('A', 1, 'Vecchio', 'F')");
  esegui("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('A', 1, 5)");
  file("oper.txt", RigaOper);
  EXPECT_FALSE(installaAggiorna());
  EXPECT_EQ(operatori(), (Righe{{"A", "1", "Vecchio", "F"}}));
  EXPECT_TRUE(esiste("oper.txt"));
  EXPECT_TRUE(finestra.titoli.empty());

  file("compo.txt", RigaCompo);
  EXPECT_FALSE(installaAggiorna());
  EXPECT_EQ(operatori(), (Righe{{"A", "1", "Ente Uno", "F"}}));
  EXPECT_EQ(componenti(), (Righe{{"A", "1", "1"}}));
  EXPECT_FALSE(esiste("oper.txt"));
  EXPECT_FALSE(esiste("compo.txt"));
  EXPECT_EQ(finestra.titoli, (std::vector<std::string>{"AGGIORNAMENTO"}));
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(rt.hourglass());
}

// ChiediRegimeContabile asks again until a reply is exactly one S or F, in either case. "s" gives
// "S" at once. "x", "" and "f" give two refusals, then "F". " S" and "SF" are refused as well, so
// a blank is not trimmed. Each refused reply brings one box, so there is one box fewer than there
// are replies.
TEST_F(InstallaAggiornaTest, TheRegimeIsAskedUntilTheAnswerIsSOrF) {
  struct Caso {
    std::vector<std::string> risposte;  // "" is also what a cancelled box gives
    std::string regime;
  };
  const std::vector<Caso> casi = {
      {{"s"}, "S"},
      {{"x", "", "f"}, "F"},
      {{" S", "SF", "S"}, "S"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.risposte.front());
    rt.clearRecord();
    for (const auto& r : c.risposte) rt.queueInput(r);
    EXPECT_EQ(server::ChiediRegimeContabile(), c.regime);
    ASSERT_EQ(rt.inputs.size(), c.risposte.size());
    EXPECT_EQ(rt.inputs[0].title, "Regime Contabile");
    EXPECT_EQ(rt.inputs[0].prompt,
              "E' necessario impostare il REGIME CONTABILE\r\n che si intende utilizzare\r\n\r\n"
              "Indicare 'S' per ANNO SOLARE\r\n (DAL 1 - Gennaio AL 31 Dicembre )\r\n\r\n"
              " oppure  'F' per ANNO FORMATIVO\r\n (DAL 1 - Settembre AL 31 Agosto)");
    ASSERT_EQ(rt.messages.size(), c.risposte.size() - 1);
    for (const auto& m : rt.messages) {
      EXPECT_EQ(m.text, "La tipologia specificata non è corretta.");
      EXPECT_EQ(m.icon, Icon::None);
    }
  }
}

// With no operator, frmInstOper is shown. If both files are not there after it, the Incompleta box
// appears, the connection is closed and the program ends. No operator row is left and
// gPrimaInstallazione stays true, so the next start installs again.
TEST_F(InstallaAggiornaTest, AMissingFileAfterTheDialogEndsAndTheNextStartInstallsAgain) {
  struct Caso {
    const char* nome;
    std::function<void()> scarico;  // what the dialog left in the program folder
  };
  const std::vector<Caso> casi = {
      {"nothing downloaded", [] {}},
      {"only oper.txt", [this] { file("oper.txt", RigaOper); }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    finestra.titoli.clear();
    chiusa = false;
    // The hook plays the part of the download by leaving files in the program folder.
    rt.onModal([&](Form&) { c.scarico(); });
    EXPECT_TRUE(installaAggiorna());
    EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"frmInstOper"}));
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, Incompleta);
    EXPECT_EQ(rt.messages[0].title, "Installazione Base Dati");
    EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
    EXPECT_TRUE(chiusa);
    EXPECT_EQ(finestra.titoli, (std::vector<std::string>{"INSTALLAZIONE"}));
    EXPECT_TRUE(stato().gPrimaInstallazione);
    EXPECT_TRUE(operatori().empty());
  }
}

// Whatever ends the program once the operator rows are in, the installation is undone.
TEST_F(InstallaAggiornaTest, AnInstallationEndedHalfwayLeavesNoOperator) {
  struct Caso {
    const char* nome;
    std::string compo;
    std::function<void()> prepara;
    std::string titolo;  // of the message that tells the end
  };
  // Three ways to end: a components row the load refuses; oper.txt replaced by a folder that
  // cannot be deleted; the program ended from inside the regime question as soon as a refusal box
  // appears.
  const std::vector<Caso> casi = {
      {"components refused", "#A#,#1#,#uno#,#SL#", nullptr, "Installazione Base Dati"},
      {"files that cannot be deleted", RigaCompo,
       [this] {
         // While the components load, oper.txt becomes a folder that cannot be removed.
         finestra.allaTabella = [this](const std::string& tabella) {
           if (tabella != "Componenti") return;
           fs::remove(cartella / "oper.txt");
           fs::create_directories(cartella / "oper.txt" / "dentro");
         };
       },
       "Installazione Base Dati"},
      {"program ended at the regime question", RigaCompo,
       [this] {
         rt.onMessage = [](const forms::RecordedMessage& m) {
           if (m.text == "La tipologia specificata non è corretta.") forms::runTime().endProgram();
         };
       },
       ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    rt.onMessage = nullptr;
    finestra.allaTabella = nullptr;
    // remove_all also clears the folder left by the previous case, which fs::remove alone could
    // not delete.
    fs::remove_all(cartella / "oper.txt");
    // prepara runs before the modal hook is set, so its handlers are in place when the files
    // appear.
    if (c.prepara) c.prepara();
    rt.onModal([&](Form&) {
      file("oper.txt", RigaOper);
      file("compo.txt", c.compo);
    });
    EXPECT_TRUE(installaAggiorna());
    ASSERT_FALSE(rt.messages.empty());
    // The third case ends through endProgram without a box of its own, so only the other cases
    // check the title of the last message.
    if (!c.titolo.empty()) {
      EXPECT_EQ(rt.messages.back().title, c.titolo);
    }
    EXPECT_TRUE(operatori().empty());
    EXPECT_TRUE(componenti().empty());
  }
}

// Renaming Installazione makes the step's query fail. That gives one critical box that starts with
// "Errore " and holds the generic advice, and the connection is closed.
TEST_F(InstallaAggiornaTest, AnUnexpectedFailureEndsAndUnderDebugItsStepRunsAgain) {
  esegui("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', 1)");
  esegui("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('A', 1, 5)");
  esegui("ALTER TABLE Installazione RENAME TO Altrove");
  EXPECT_TRUE(installaAggiorna());
  ASSERT_EQ(rt.messages.size(), 1u);
  const auto& m = rt.messages[0];
  EXPECT_EQ(m.text.rfind("Errore ", 0), 0u);
  EXPECT_NE(m.text.find("\r\n\r\nSi è verificato un errore imprevisto.\r\nRiavviare l'applicativo. "
                        "Se il problema dovesse persistere, contattare l'assistenza tecnica."),
            std::string::npos)
      << m.text;
  EXPECT_EQ(m.title, "Errore di installazione/aggiornamento");
  EXPECT_EQ(m.icon, Icon::Critical);
  EXPECT_TRUE(chiusa);

  // Under "DEBUG" the user puts things right and the same step runs again.
  rt.clearRecord();
  // Under DEBUG the failure box offers RetryCancel. The onMessage hook renames the table back
  // before Retry is answered, so the step runs again, succeeds, and the program goes on.
  stato().gRigaComando = "DEBUG";
  rt.onMessage = [](const forms::RecordedMessage&) {
    connessione().execute("ALTER TABLE Altrove RENAME TO Installazione");
  };
  rt.queueAnswer(forms::Answer::Retry);
  EXPECT_FALSE(installaAggiorna());
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::RetryCancel);
}

// An empty Operatore table does not make OperatorePresente return false: it throws RuntimeError
// 3021. It returns true once a row exists.
TEST_F(InstallaAggiornaTest, OperatorePresenteReadsTheFirstOperatorAndFailsOnAnEmptyTable) {
  try {
    server::OperatorePresente(connessione());
    ADD_FAILURE() << "no failure on an empty table";
  } catch (const RuntimeError& errore) {
    EXPECT_EQ(errore.number(), 3021);
  }
  esegui("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', 1)");
  EXPECT_TRUE(server::OperatorePresente(connessione()));
}

// --- A new installation, end to end.

TEST_F(InstallaAggiornaTest, ANewInstallationFromTheStandInServices) {
  // The end-to-end run: the four hooks handle the forms in the order they appear (frmInstOper with
  // A and 1234, the e-mail form, frmConferma, FrmnReg). The queued "s" answers the regime
  // question.
  rt.runEventLoop = true;
  standin::prova::ServerInProva server({"--fixture", STANDIN_FIXTURE_DEMO});
  const std::string servizi = server.indirizzo() + "/fp/procedure/TM5800/";
  writeBytes(cartella / "Vordan.INI", "[CONNESSIONE]\r\nOPERATORE=" + servizi +
                                          "operatore.jsp\r\nNREG=" + servizi + "nreg.jsp\r\n");
  fileINI().setNomeFile("Vordan.INI");
  stato().gIndirizzoServer = server.indirizzo();

  rt.onModal([](Form& f) {
    scrivi(f, "txtGrOpe", "A");
    scrivi(f, "txtCodOpe", "1234");
    clicca(f, "CmdConferma");
  });
  rt.onModal([](Form& f) {
    scrivi(f, "txtEmail", "demo@valmora.it");
    clicca(f, "imgConferma");
  });
  rt.onModal([](Form& f) { clicca(f, "CmdConferma"); });
  rt.onModal([](Form& f) { clicca(f, "CmdnReg"); });
  rt.queueInput("s");

  EXPECT_FALSE(installaAggiorna());

  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"frmInstOper", "frmMailAggInst",
                                                     "frmConferma", "FrmnReg"}));
  // No error box: the only box is the notice shown before FrmnReg.
  ASSERT_EQ(rt.messages.size(), 1u);  // the notice of the installation number
  EXPECT_EQ(rt.messages[0].title, "Installazione");
  EXPECT_EQ(rt.inputs.size(), 1u);
  EXPECT_EQ(righe("SELECT GrupOpe, Operatore, RegimeContabile FROM Operatore"),
            (Righe{{"A", "1234", "S"}}));
  // Three components for A.1234 come from the demo fixture's compo.txt.
  EXPECT_EQ(righe("SELECT count(*) FROM Componenti WHERE GrupOpe = 'A' AND Operatore = 1234"),
            (Righe{{"3"}}));
  EXPECT_EQ(righe("SELECT GrupOpe, Operatore, NumInstall FROM Installazione"),
            (Righe{{"A", "1234", "104527"}}));
  EXPECT_FALSE(esiste("oper.txt"));
  EXPECT_FALSE(esiste("compo.txt"));
  EXPECT_EQ(finestra.titoli, (std::vector<std::string>{"INSTALLAZIONE"}));
  // After a new installation gPrimaInstallazione stays true, unlike the start where every operator
  // already had a row.
  EXPECT_TRUE(stato().gPrimaInstallazione);
  EXPECT_EQ(stato().gRegimeContabile, "S");
  EXPECT_FALSE(chiusa);
  EXPECT_FALSE(rt.hourglass());
}

}  // namespace
}  // namespace vordan::testing
