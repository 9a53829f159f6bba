// The main window's Load and Activate: program modes, caption and notices, the operator
// shown, the warning about a dossier acquired with an earlier version, the first-install
// help, the hover highlight with the user's options, and an activation that fails.
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/opzioni_evidenziazione.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "principale/main_finestra.h"
#include "principale/mdi_main.h"
#include "desktop_scuro.h"
#include "mondo_main.h"
#include "platform/text/clock.h"

namespace vordan::testing {
namespace {

class AttivazioneMain : public MondoMain {
 protected:
  std::string testo(const char* controllo) const {
    return finestra.control<QLabel>(controllo)->text().toStdString();
  }
  std::vector<std::string> testiMessaggi() const {
    std::vector<std::string> testi;
    for (const auto& m : rt.messages) testi.push_back(m.text);
    return testi;
  }
  QLabel* didascalia(const char* nome) const { return finestra.control<QLabel>(nome); }

  Main finestra;
};

const char* const AvvisoDebug = "E' STATA ATTIVATA LA MODALITA' DEBUG";
const char* const AvvisoTest =
    "E' STATA ATTIVATA LA MODALITA' TEST, I DATI SARANNO ACQUISITI DAL DB DI TEST 817A";

struct Modo {
  const char* riga;
  std::vector<std::string> avvisi;
  const char* titolo;
  bool grafico;
};

TEST_F(AttivazioneMain, TheCommandLineGivesNoticesCaptionAndChartCommand) {
  const std::vector<Modo> modi = {
      {"", {}, "Pratovel 2001 3.6.5", false},
      {"DEBUG", {AvvisoDebug}, "Pratovel 2001 3.6.5", true},
      // The notices ignore the case; the modes themselves need the exact word.
      {"debug", {AvvisoDebug}, "Pratovel 2001 3.6.5", false},
      {"TEST", {AvvisoTest}, "Pratovel 2001 3.6.5modalità TEST", false},
      {"Test", {AvvisoTest}, "Pratovel 2001 3.6.5", false},
      {"ALTRO", {}, "Pratovel 2001 3.6.5", false},
  };
  prepara(Postazione{});
  for (const Modo& modo : modi) {
    SCOPED_TRACE(modo.riga);
    rt.clearRecord();
    stato().gRigaComando = modo.riga;
    finestra.RipetiCaricamento();
    EXPECT_EQ(testiMessaggi(), modo.avvisi);
    for (const auto& m : rt.messages) EXPECT_EQ(m.title, forms::defaultTitle());
    EXPECT_EQ(finestra.windowTitle().toStdString(), modo.titolo);
    EXPECT_EQ(!finestra.control<QPushButton>("cmdGrafico")->isHidden(), modo.grafico);
  }
  EXPECT_EQ(finestra.HelpContextID, 20000);
}

TEST_F(AttivazioneMain, ShowsTheOperatorWholeAndALongNameAlsoAsTooltip) {
  struct Caso {
    std::string nome, atteso, suggerimento;
  };
  const std::string nome58(58, 'N');
  const std::string nome59 = nome58 + "Z";
  // Letters, not bytes, count: an accented name of 58 letters has no tooltip.
  const std::string accentato = std::string(57, 'e') + "à";
  const std::vector<Caso> casi = {
      {"Ente", "-  Ente", ""},
      {nome58, "-  " + nome58, ""},
      {nome59, "-  " + nome59, nome59},
      {accentato, "-  " + accentato, ""},
  };
  prepara(Postazione{});
  rt.showModeless(finestra);
  EXPECT_EQ(testo("lblGrOpe"), "A");
  EXPECT_EQ(testo("lblCompo"), "123");
  EXPECT_EQ(testo("lblDenOper"), "-  Ente");
  for (const Caso& caso : casi) {
    stato().gDenominazione = caso.nome;
    finestra.runActivate();
    EXPECT_EQ(testo("lblDenOper"), caso.atteso);
    EXPECT_EQ(didascalia("lblDenOper")->toolTip().toStdString(), caso.suggerimento);
  }
}

// The name of an ordinary operator fits the banner of the window at its own size.
TEST_F(AttivazioneMain, TheOperatorsNameFitsTheBanner) {
  prepara(Postazione{});
  stato().gDenominazione = "Fondazione Città di Valmora - Centro di Formazione Professionale";
  rt.showModeless(finestra);
  finestra.layout()->activate();
  for (QWidget* w : finestra.findChildren<QWidget*>())
    if (w->layout() != nullptr) w->layout()->activate();
  const QLabel* nome = didascalia("lblDenOper");
  EXPECT_EQ(nome->text().toStdString(),
            "-  Fondazione Città di Valmora - Centro di Formazione Professionale");
  EXPECT_LE(nome->fontMetrics().horizontalAdvance(nome->text()), nome->contentsRect().width());
}

struct PraticaPrecedente {
  const char* descrizione;
  const char* modifiche;
  bool avviso;
};

class VersionePrecedente : public AttivazioneMain,
                           public ::testing::WithParamInterface<PraticaPrecedente> {};

TEST_P(VersionePrecedente, IsSentToTheDownloadAtEveryActivation) {
  esegui(GetParam().modifiche);
  prepara(Postazione{});
  rt.showModeless(finestra);
  const std::vector<std::string> avviso = {
      "La pratica P1 è stata acquisita con una precedente versione dell'applicativo.\r\n"
      "Si rende necessario procedere all'aggiornamento della stessa."};
  if (!GetParam().avviso) {
    EXPECT_TRUE(rt.messages.empty());
    EXPECT_TRUE(rt.modalForms.empty());
    return;
  }
  EXPECT_EQ(testiMessaggi(), avviso);
  // The list asks for the credentials first; left empty, it asks nothing more.
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"FrmPwd", "FrmListPrat"}));

  // Back from any window a command opened, the window is activated and warns again.
  rt.clearRecord();
  forms::Form finestra("CercaDaMain");
  forms::runTime().showModal(finestra);
  EXPECT_EQ(testiMessaggi(), avviso);
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"CercaDaMain", "FrmPwd", "FrmListPrat"}));
}

INSTANTIATE_TEST_SUITE_P(
    Main, VersionePrecedente,
    ::testing::Values(
        PraticaPrecedente{"ClientCompaniesNeverDownloaded",
                          "UPDATE Direttiva SET GestioneCommittenti = 'S'", true},
        PraticaPrecedente{"ClientCompaniesDownloaded",
                          "UPDATE Direttiva SET GestioneCommittenti = 'S'; INSERT INTO "
                          "ScaricoAziendeCorsi (NumPratica, CodDiret, AnnGest) VALUES ('P1', 5, "
                          "'2006')",
                          false},
        PraticaPrecedente{"NoClientCompanies", "SELECT 1", false},
        PraticaPrecedente{"NoCIFItem",
                          "UPDATE Direttiva SET GestioneCommittenti = 'S'; DELETE FROM "
                          "VociSpesaDirettiva",
                          false}),
    [](const auto& info) { return std::string(info.param.descrizione); });

TEST_F(AttivazioneMain, AnIncompleteWorkingDossierIsNotChecked) {
  esegui("UPDATE Direttiva SET GestioneCommittenti = 'S'");
  prepara(Postazione{});
  stato().gNumPratica.clear();
  rt.showModeless(finestra);
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_TRUE(rt.modalForms.empty());
}

TEST_F(AttivazioneMain, TheFirstActivationAfterAnInstallationOpensTheHelp) {
  prepara(Postazione{});
  stato().gPrimaInstallazione = true;
  stato().gFileAiuto = (cartella / "Quinterell.hlp").string();
  writeBytes(cartella / "Quinterell.hlp", "aiuto");
  rt.showModeless(finestra);
  finestra.runActivate();
  ASSERT_EQ(rt.helpRequests.size(), 1u);
  EXPECT_EQ(rt.helpRequests[0].context, 20000);
  EXPECT_TRUE(finestra.control<QFrame>("pnlAttesa")->isHidden());
  EXPECT_FALSE(rt.hourglass());
  EXPECT_EQ(finestra.control<QCalendarWidget>("calendario")->selectedDate(), QDate::currentDate());
}

TEST_F(AttivazioneMain, AFailingActivationIsReportedAndTheWindowStaysUsable) {
  prepara(Postazione{});
  stato().gConnessione->execute("DROP TABLE ScaricoAziendeCorsi");
  stato().gConnessione->execute("UPDATE Direttiva SET GestioneCommittenti = 'S'");
  rt.showModeless(finestra);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
  EXPECT_EQ(rt.messages[0].text.rfind("Errore ", 0), 0u);
  EXPECT_TRUE(finestra.control<QFrame>("pnlAttesa")->isHidden());
  EXPECT_TRUE(finestra.isLoaded());
}

// The frame shows the hourglass while it loads the main window; a Load that fails gives
// the pointer back on its way out.
TEST_F(AttivazioneMain, AMainWindowThatFailsToLoadLeavesNoHourglassOverTheFrame) {
  prepara(Postazione{});
  stato().gRigaComando = "DEBUG";
  // An answer the DEBUG notice does not offer: the double throws inside the Load.
  rt.queueAnswer(forms::Answer::Cancel);
  EXPECT_THROW(rt.showModeless(cornicePrincipale()), std::logic_error);
  ASSERT_FALSE(rt.hourglassChanges.empty());
  EXPECT_TRUE(rt.hourglassChanges.front());
  EXPECT_FALSE(rt.hourglass());
}

// --- The hover highlight.

struct Aspetto {
  QColor colore;
  bool grassetto;
  bool sottolineato;
  bool operator==(const Aspetto&) const = default;
};

Aspetto aspetto(const QLabel& l) {
  return {l.palette().color(QPalette::WindowText), l.font().bold(), l.font().underline()};
}

const QColor Blu(0, 0, 255);
const QColor Rosso(255, 0, 0);

struct Opzioni {
  bool cambia, aumenta, sottolinea;
  Aspetto evidenziata, altre;
};

TEST_F(AttivazioneMain, HoveringACaptionTakesTheLookOfTheUsersOptions) {
  const std::vector<Opzioni> casi = {
      {false, false, false, {Blu, false, false}, {Blu, false, false}},
      {true, false, false, {Rosso, false, false}, {Blu, false, false}},
      {false, true, false, {Blu, true, false}, {Blu, false, false}},
      {false, false, true, {Blu, false, true}, {Blu, false, false}},
      {true, true, true, {Rosso, true, true}, {Blu, false, false}},
  };
  for (const Opzioni& o : casi) {
    SCOPED_TRACE(std::to_string(o.cambia) + std::to_string(o.aumenta) + std::to_string(o.sottolinea));
    SalvaOpzioniEvidenziazione({o.sottolinea, o.aumenta, o.cambia});
    Main principale;
    rt.showModeless(principale);
    EXPECT_EQ(stato().gOptCambia, o.cambia);
    EXPECT_EQ(stato().gOptAumenta, o.aumenta);
    EXPECT_EQ(stato().gOptSottolinea, o.sottolinea);

    // The mouse on a command's button lights its caption, as on the caption itself.
    QEvent entra(QEvent::Enter);
    QCoreApplication::sendEvent(principale.control<QPushButton>("cmdQP"), &entra);
    EXPECT_EQ(aspetto(*principale.control<QLabel>("xlblQP")), o.evidenziata);
    EXPECT_EQ(aspetto(*principale.control<QLabel>("xlblEsci")), o.altre);
    QCoreApplication::sendEvent(principale.control<QLabel>("xlblEsci"), &entra);
    EXPECT_EQ(aspetto(*principale.control<QLabel>("xlblEsci")), o.evidenziata);
    EXPECT_EQ(aspetto(*principale.control<QLabel>("xlblQP")), o.altre);
    // Over the calendar every caption is plain again; other labels never change.
    QCoreApplication::sendEvent(principale.control<QCalendarWidget>("calendario"), &entra);
    EXPECT_EQ(aspetto(*principale.control<QLabel>("xlblEsci")), o.altre);
    EXPECT_EQ(principale.control<QLabel>("lblNow")->palette().color(QPalette::WindowText),
              principale.palette().color(QPalette::WindowText));
  }
}

// The window's background is a fixed light blue-grey: on a dark desktop the clock and the
// texts beside the commands stay dark on it, not the desktop's light text.
TEST_F(AttivazioneMain, TheBackgroundsTextsReadOnADarkDesktop) {
  const DarkDesktop desktop;
  prepara(Postazione{});
  Main principale;
  rt.showModeless(principale);
  principale.Timer_Timer();
  for (const char* nome : {"lblNow", "lblCalendario", "Label1", "Label3", "Label17"}) {
    auto* testo = principale.control<QLabel>(nome);
    ASSERT_FALSE(testo->text().isEmpty()) << nome;
    EXPECT_GE(drawnContrast(testo), 128) << nome;
  }
}

// A picture drawn in black alone (the close cross of "Esci") vanished on the dark buttons
// of a dark desktop; it takes the button's light text colour there.
TEST_F(AttivazioneMain, ThePictureCommandsReadOnADarkDesktop) {
  const DarkDesktop desktop;
  prepara(Postazione{});
  Main principale;
  rt.showModeless(principale);
  for (const char* nome : {"cmdEsci", "cmdRilascio", "cmdHelp", "cmdInfo"})
    EXPECT_GE(drawnContrast(principale.control<QPushButton>(nome)), 128) << nome;
}

TEST_F(AttivazioneMain, TheOptionsCommandGivesItsCaptionThePlainLookBack) {
  SalvaOpzioniEvidenziazione({true, true, true});
  prepara(Postazione{});
  rt.showModeless(finestra);
  finestra.EvidenziaComando("xlblOpzioni");
  ASSERT_EQ(aspetto(*didascalia("xlblOpzioni")), (Aspetto{Rosso, true, true}));
  finestra.cmdOpzioni_Click();
  EXPECT_EQ(rt.modalForms, std::vector<std::string>{"frmOpzioni"});
  EXPECT_EQ(aspetto(*didascalia("xlblOpzioni")), (Aspetto{Blu, false, false}));
  EXPECT_EQ(didascalia("xlblOpzioni")->font().pointSize(), 9);
}

}  // namespace
}  // namespace vordan::testing
