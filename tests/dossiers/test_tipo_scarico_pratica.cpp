// The download menu through the scripted run time: the version check on the first
// activation of a run only, the course-data refresh with and without dossiers lacking a
// path code, and the windows its commands open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "../platform/transfer/server_muto.h"
#include "../server/controllo_risposta.h"
#include "base_dati_core.h"
#include "core/cfileini.h"
#include "core/stato_globale.h"
#include "dossiers/tipo_scarico_pratica.h"
#include "platform/forms/form.h"
#include "platform/forms/qt_runtime.h"
#include "server/controllo_versione.h"

namespace vordan::testing {
namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;

// The program on the real run time, so that what shows is on the (offscreen) screen.
class MenuScaricoSulloSchermo : public ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    forms::setRunTime(&schermo);
  }
  forms::QtRunTime schermo;
};

// The top-level window named `nome` when it is on screen.
QWidget* visibile(const char* nome) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(nome) && w->isVisible()) return w;
  return nullptr;
}

const std::string IndirizzoVersione = "http://srv.example.it/fp/versione.jsp";

class MenuScarico : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    writeBytes(cartella / "Vordan.INI", "[CONNESSIONE]\r\nVERSIONE=" + IndirizzoVersione + "\r\n");
    fileINI().setNomeFile("Vordan.INI");
    // This version is the latest: the menu's check has nothing to say.
    copione.risposta = "3.6.0#3.6.5#N#x\r\n";
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest, TipoAttRendiconto) VALUES (5, '2008', 'F')");
  }

  // Shows the menu and clicks these commands in turn.
  void apri(std::vector<const char*> comandi = {}) {
    rt.onModal([comandi](forms::Form& menu) {
      for (const char* comando : comandi) {
        QPushButton* pulsante = menu.control<QPushButton>(comando);
        ASSERT_NE(pulsante, nullptr) << comando;
        pulsante->click();
      }
    });
    dossiers::MostraTipoScaricoPratica();
  }
  long controlliVersione() const {
    return std::count_if(copione.inviate.begin(), copione.inviate.end(),
                         [](const RichiestaInviata& r) { return r.url == IndirizzoVersione; });
  }
  long messaggiTitolati(const std::string& titolo) const {
    return std::count_if(rt.messages.begin(), rt.messages.end(),
                         [&](const forms::RecordedMessage& m) { return m.title == titolo; });
  }
  bool aperta(const std::string& nome) const {
    return std::find(rt.modalForms.begin(), rt.modalForms.end(), nome) != rt.modalForms.end();
  }
  static void attivita(long id, const char* annGest, const Variant& codPercorso) {
    esegui(
        "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
        "NumDetermina, DataDetermina, TipoRapporto, CodPercorso) VALUES (?1, 'A', 1234, 5, ?2, "
        "'P1', 'D1', '01/02/2008', 'AP', ?3)",
        {id, annGest, codPercorso});
  }

  CopioneRisposta copione;
  FabbricaScritta fabbrica{copione};
};

TEST_F(MenuScarico, TheVersionIsCheckedOnTheFirstActivationOfARunOnly) {
  // The menu is activated again when the refresh window closes, and opened again later.
  attivita(1, "2008", Variant());
  apri({"CmdCompletaDatiCorso"});
  EXPECT_TRUE(aperta("FrmListPratAggiorna"));
  apri();
  EXPECT_EQ(controlliVersione(), 1);
  ASSERT_EQ(messaggiTitolati("Controllo della versione di Vordan."), 1);
  const forms::RecordedMessage& avviso = rt.messages.front();
  EXPECT_EQ(avviso.title, "Controllo della versione di Vordan.");
  EXPECT_EQ(avviso.text,
            "Al fine di evitare anomalie legate alla formattazione dei dati da acquisire\r\n"
            "verrà ora verificato il numero di versione minima utilizzabile.\r\n"
            "(Potrebbero essere visualizzate informazioni aggiuntive.)");
  EXPECT_EQ(avviso.icon, Icon::Information);
  EXPECT_TRUE(stato().gVersioneControllata);
}

TEST_F(MenuScarico, ACheckAlreadyRunInThisRunIsNotRepeated) {
  stato().gVersioneControllata = true;
  apri();
  EXPECT_EQ(controlliVersione(), 0);
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(MenuScarico, WithNoDossierLackingAPathCodeTheRefreshAsksAndNoLeavesEverything) {
  stato().gVersioneControllata = true;
  attivita(1, "2008", 2L);
  attivita(2, "2007", Variant());  // not after 2007: not taken for one lacking the code
  const auto prima = righe("SELECT * FROM Corsi ORDER BY IdAttivita");
  rt.queueAnswer(Answer::OK);
  rt.queueAnswer(Answer::No);
  apri({"CmdCompletaDatiCorso"});
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  EXPECT_EQ(rt.messages[0].text.rfind("Questa operazione puo' richiedere alcuni minuti", 0), 0u);
  EXPECT_EQ(rt.messages[1].title, "Conferma Aggiornamento");
  EXPECT_EQ(rt.messages[1].buttons, Buttons::YesNo);
  EXPECT_EQ(rt.messages[1].icon, Icon::None);
  EXPECT_EQ(rt.messages[1].text.substr(rt.messages[1].text.rfind("\r\n")),
            "\r\nProcedere con l'aggiornamento?");
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"TipoScaricoPratica"}));
  EXPECT_EQ(righe("SELECT * FROM Corsi ORDER BY IdAttivita"), prima);
  EXPECT_FALSE(rt.hourglass());

  // Yes opens the refresh window.
  rt.clearRecord();
  rt.queueAnswer(Answer::OK);
  rt.queueAnswer(Answer::Yes);
  apri({"CmdCompletaDatiCorso"});
  EXPECT_TRUE(aperta("FrmListPratAggiorna"));
}

TEST_F(MenuScarico, ADossierLackingAPathCodeOpensTheRefreshWithoutAQuestion) {
  stato().gVersioneControllata = true;
  attivita(1, "2008", Variant());
  apri({"CmdCompletaDatiCorso"});
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"TipoScaricoPratica", "FrmListPratAggiorna"}));
  EXPECT_EQ(messaggiTitolati("Conferma Aggiornamento"), 0);
  EXPECT_EQ(stato().gPraticheSenzaPercorso, (std::vector<std::string>{"P1"}));
}

TEST_F(MenuScarico, EachCommandOpensItsWindow) {
  stato().gVersioneControllata = true;
  struct Caso {
    const char* comando;
    const char* finestra;
  };
  for (const Caso& caso : {Caso{"cmdIntestatario", "FrmListPrat"},
                           Caso{"CmdNonIntestatario", "FrmListPratNonIntest"}}) {
    SCOPED_TRACE(caso.comando);
    rt.clearRecord();
    apri({caso.comando});
    EXPECT_TRUE(aperta(caso.finestra));
  }

  rt.clearRecord();
  writeBytes(cartella / "Quinterell.hlp", "<html></html>");
  stato().gFileAiuto = (cartella / "Quinterell.hlp").string();
  apri({"cmdHelp", "cmdSceltaGestioneCIF"});
  ASSERT_EQ(rt.helpRequests.size(), 1u);
  EXPECT_EQ(rt.helpRequests[0].context, 30100);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"TipoScaricoPratica"}));
}

TEST_F(MenuScarico, EsciClosesTheMenu) {
  stato().gVersioneControllata = true;
  bool caricata = true;
  rt.onModal([&caricata](forms::Form& menu) {
    menu.control<QPushButton>("cmdEsci")->click();
    caricata = menu.isLoaded();
  });
  dossiers::MostraTipoScaricoPratica();
  EXPECT_FALSE(caricata);
}

// The menu's version check runs before the menu is on screen. Against a silent service
// nothing showed for the whole wait and nothing could end it. On the real run time: the
// check's waiting window is on screen while the request waits, the menu not yet; Esc or
// Annulla gives the check up at once, the check reports it as a failed one, and the menu
// opens.
TEST_F(MenuScaricoSulloSchermo, TheChecksWaitIsOnScreenAndTheUserMayGiveItUp) {
  enum class Uscita { Esc, Annulla };
  for (const Uscita uscita : {Uscita::Esc, Uscita::Annulla}) {
    SCOPED_TRACE(uscita == Uscita::Esc ? "Esc" : "Annulla");
    ServerMuto muto;
    writeBytes(cartella / "Vordan.INI",
               "[CONNESSIONE]\r\nVERSIONE=" + muto.url() + "\r\nTempoLimiteRichiesta=6\r\n");
    fileINI().setNomeFile("Vordan.INI");
    stato().gVersioneControllata = false;

    // The user: answers each message, gives the wait up once the request is out, and
    // leaves the menu when it shows. Each step runs once the poll has returned, since a
    // message may open from it.
    std::vector<std::string> incontrati;  // titles of messages, and "[window]" for windows
    std::string notaAttesa;
    bool passoInCorso = false;
    const auto passo = [&](std::function<void()> azione) {
      passoInCorso = true;
      QTimer::singleShot(0, [&passoInCorso, azione = std::move(azione)] {
        passoInCorso = false;
        azione();
      });
    };
    QTimer utente;
    QObject::connect(&utente, &QTimer::timeout, [&] {
      if (passoInCorso) return;
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        incontrati.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
        passo([box] { box->button(QMessageBox::Ok)->click(); });
      } else if (QWidget* attesa = visibile("frmAttesaVersione"); attesa && muto.arrivate() > 0) {
        if (!notaAttesa.empty()) return;  // given up already: it goes with the wait
        incontrati.push_back(visibile("TipoScaricoPratica") ? "[attesa sopra il menu]" : "[attesa]");
        notaAttesa = attesa->findChild<QLabel*>("lblAnnulla")->text().toStdString();
        auto* annulla = attesa->findChild<QPushButton*>("cmdAnnulla");
        if (uscita == Uscita::Esc)
          passo([annulla] {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(annulla, &esc);
          });
        else
          passo([annulla] { annulla->click(); });
      } else if (QWidget* menu = visibile("TipoScaricoPratica")) {
        incontrati.push_back("[menu]");
        passo([menu] { menu->findChild<QPushButton*>("cmdEsci")->click(); });
      }
    });
    utente.start(20);

    QElapsedTimer orologio;
    orologio.start();
    dossiers::MostraTipoScaricoPratica();
    utente.stop();

    EXPECT_LT(orologio.elapsed(), 4000) << "the check waited on";
    EXPECT_EQ(muto.arrivate(), 1);
    ASSERT_EQ(incontrati.size(), 5u) << ::testing::PrintToString(incontrati);
    EXPECT_EQ(incontrati[0].rfind("Controllo della versione di Vordan.: ", 0), 0u);
    EXPECT_EQ(incontrati[1], "[attesa]");
    EXPECT_NE(incontrati[2].find("12017"), std::string::npos) << incontrati[2];
    EXPECT_NE(incontrati[3].find(MessaggioRispostaVuota(ControlloDiVersione::Menu).titolo),
              std::string::npos)
        << incontrati[3];
    EXPECT_EQ(incontrati[4], "[menu]");
    EXPECT_EQ(notaAttesa, "Con Annulla il menù di scarico si apre senza attendere la verifica.");
    EXPECT_EQ(visibile("frmAttesaVersione"), nullptr);
  }
}

}  // namespace
}  // namespace vordan::testing
