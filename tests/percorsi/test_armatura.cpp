// The road harness itself: a pick the user could not make, an answer queued that nothing
// took, a box, dialog or window met with nothing scripted and a window left open fail the
// case; a pick the user can make goes through the control as the user's hand does.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "comandi_form.h"
#include "comandi_nascosti.h"
#include "finestre_campione.h"
#include "nessuna_stampante.h"
#include "percorso.h"
#include "platform/forms/controls.h"

namespace vordan::percorsi {
namespace {

// The failures `azione` reports, caught instead of failing the case.
std::vector<::testing::TestPartResult> esitiDi(const std::function<void()>& azione) {
  ::testing::TestPartResultArray esiti;
  {
    ::testing::ScopedFakeTestPartResultReporter spia(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &esiti);
    azione();
  }
  std::vector<::testing::TestPartResult> tutti;
  for (int i = 0; i < esiti.size(); ++i) tutti.push_back(esiti.GetTestPartResult(i));
  return tutti;
}

// Their messages.
std::vector<std::string> fallimentiDi(const std::function<void()>& azione) {
  std::vector<std::string> testi;
  for (const ::testing::TestPartResult& esito : esitiDi(azione)) testi.push_back(esito.message());
  return testi;
}

struct SceltaImpossibile {
  const char* caso;
  std::function<void(forms::Form&)> guasta;  // what the program did to the window
  std::function<void(forms::Form&)> scegli;  // the road's pick
  const char* messaggio;
};

void PrintTo(const SceltaImpossibile& s, std::ostream* os) { *os << s.caso; }

const auto sceltaVoce = [](forms::Form& f) { prova::scegliVoce(f, "cmbVoci", 2); };
const auto sceltaRiga = [](forms::Form& f) { prova::cliccaRiga(f, "grdRighe", 2); };
const auto sceltaScheda = [](forms::Form& f) { prova::scegliScheda(f, "tabSchede", 1); };
const auto sceltaSpunta = [](forms::Form& f) { prova::spunta(f, "chkSpunta", true); };
const auto tastoGiu = [](forms::Form& f) { prova::premiTasto(f, "cmbVoci", Qt::Key_Down); };

class ScelteImpossibili : public ::testing::TestWithParam<SceltaImpossibile> {};

TEST_P(ScelteImpossibili, FailTheCaseAndChangeNothing) {
  const SceltaImpossibile& s = GetParam();
  auto f = campione::finestraDaScegliere();
  s.guasta(*f);
  const std::vector<std::string> fallimenti = fallimentiDi([&] { s.scegli(*f); });
  ASSERT_FALSE(fallimenti.empty());
  EXPECT_NE(fallimenti[0].find(s.messaggio), std::string::npos) << fallimenti[0];
  EXPECT_EQ(f->control<QComboBox>("cmbVoci")->currentIndex(), 0);
  EXPECT_EQ(f->control<QTableWidget>("grdRighe")->currentRow(), -1);
  EXPECT_EQ(f->control<QTabWidget>("tabSchede")->currentIndex(), 0);
  EXPECT_FALSE(f->control<QCheckBox>("chkSpunta")->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Armatura, ScelteImpossibili,
    ::testing::Values(
        SceltaImpossibile{"DisabledList", [](forms::Form& f) { campione::disabilita(*f.control<QWidget>("cmbVoci")); },
                          sceltaVoce, "cmbVoci is disabled"},
        SceltaImpossibile{"HiddenList", [](forms::Form& f) { campione::nascondi(*f.control<QWidget>("cmbVoci")); },
                          sceltaVoce, "cmbVoci is hidden"},
        SceltaImpossibile{"DisabledEntry",
                          [](forms::Form& f) { campione::disabilitaVoce(*f.control<QComboBox>("cmbVoci"), 2); },
                          sceltaVoce, "entry 2 is disabled"},
        SceltaImpossibile{"DisabledWindow", [](forms::Form& f) { campione::disabilita(f); }, sceltaVoce,
                          "cmbVoci is disabled"},
        SceltaImpossibile{"DisabledGrid", [](forms::Form& f) { campione::disabilita(*f.control<QWidget>("grdRighe")); },
                          sceltaRiga, "grdRighe is disabled"},
        SceltaImpossibile{"HiddenRow",
                          [](forms::Form& f) { campione::nascondiRiga(*f.control<QTableWidget>("grdRighe"), 2); },
                          sceltaRiga, "row 2 is hidden"},
        SceltaImpossibile{"DisabledPage",
                          [](forms::Form& f) { campione::disabilitaScheda(*f.control<QTabWidget>("tabSchede"), 1); },
                          sceltaScheda, "page 1 is disabled"},
        SceltaImpossibile{"HiddenTabs", [](forms::Form& f) { campione::nascondi(*f.control<QWidget>("tabSchede")); },
                          sceltaScheda, "tabSchede is hidden"},
        SceltaImpossibile{"DisabledCheckBox",
                          [](forms::Form& f) { campione::disabilita(*f.control<QWidget>("chkSpunta")); },
                          sceltaSpunta, "chkSpunta is disabled"},
        SceltaImpossibile{"KeyInAHiddenList",
                          [](forms::Form& f) { campione::nascondi(*f.control<QWidget>("cmbVoci")); }, tastoGiu,
                          "cmbVoci is hidden"}),
    [](const ::testing::TestParamInfo<SceltaImpossibile>& info) { return std::string(info.param.caso); });

// Within reach, each pick goes through the control's own events: the signals the program
// listens to come as from the user's hand (an entry activated, a cell clicked, a box clicked).
TEST(Armatura, PicksInReachComeAsTheUsersHand) {
  auto f = campione::finestraDaScegliere();
  auto* lista = f->control<QComboBox>("cmbVoci");
  auto* griglia = f->control<QTableWidget>("grdRighe");
  auto* casella = f->control<QCheckBox>("chkSpunta");
  std::vector<int> attivate;
  int celleCliccate = 0, caselleCliccate = 0;
  QObject::connect(lista, &QComboBox::activated, [&](int i) { attivate.push_back(i); });
  QObject::connect(griglia, &QTableWidget::cellClicked, [&] { ++celleCliccate; });
  QObject::connect(casella, &QCheckBox::clicked, [&] { ++caselleCliccate; });

  prova::scegliVoce(*f, "cmbVoci", 2);
  prova::cliccaRiga(*f, "grdRighe", 1);
  prova::scegliScheda(*f, "tabSchede", 1);
  prova::spunta(*f, "chkSpunta", true);
  prova::spunta(*f, "chkSpunta", true);  // already set: no click

  EXPECT_EQ(attivate, (std::vector<int>{1, 2}));  // the arrow keys step through the entries
  EXPECT_EQ(griglia->currentRow(), 1);
  EXPECT_EQ(celleCliccate, 1);
  EXPECT_EQ(f->control<QTabWidget>("tabSchede")->currentIndex(), 1);
  EXPECT_TRUE(casella->isChecked());
  EXPECT_EQ(caselleCliccate, 1);
}

// A box of several lines is typed as a line is: over what it held, Enter for a new line;
// read-only, it fails the case and keeps its text.
TEST(Armatura, ABoxOfSeveralLinesIsTypedByKeys) {
  forms::Form f("frmTesto");
  auto* riquadro = forms::newControl<QPlainTextEdit>(&f, "txtNote");
  campione::riempi(*riquadro, "vecchio");
  prova::digita(f, "txtNote", "Prima riga\nè seconda");
  EXPECT_EQ(riquadro->toPlainText().toStdString(), "Prima riga\nè seconda");

  campione::soloLettura(*riquadro);
  const std::vector<std::string> fallimenti = fallimentiDi([&] { prova::digita(f, "txtNote", "altro"); });
  ASSERT_EQ(fallimenti.size(), 1u);
  EXPECT_NE(fallimenti[0].find("txtNote is read-only"), std::string::npos) << fallimenti[0];
  EXPECT_EQ(riquadro->toPlainText().toStdString(), "Prima riga\nè seconda");
}

// A window that shows no close box (a question to answer by its buttons) cannot be closed
// by it.
TEST(Armatura, AWindowWithoutACloseBoxIsNotClosedByIt) {
  forms::Form f("frmDomanda");
  f.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  const std::vector<std::string> fallimenti = fallimentiDi([&] { prova::chiudiDallaX(f); });
  ASSERT_EQ(fallimenti.size(), 1u);
  EXPECT_NE(fallimenti[0].find("frmDomanda has no close box"), std::string::npos) << fallimenti[0];
}

// A road case whose end must fail with these messages, each holding its text, in order.
class FallisceAllaFine : public Percorso {
 protected:
  explicit FallisceAllaFine(std::vector<std::string> attesi) : attesi_(std::move(attesi)) {}
  void TearDown() override {
    const std::vector<std::string> fallimenti = fallimentiDi([this] { Percorso::TearDown(); });
    ASSERT_EQ(fallimenti.size(), attesi_.size()) << ::testing::PrintToString(fallimenti);
    for (std::size_t i = 0; i < attesi_.size(); ++i)
      EXPECT_NE(fallimenti[i].find(attesi_[i]), std::string::npos) << fallimenti[i];
  }

 private:
  std::vector<std::string> attesi_;
};

// An answer queued on the run time that no input box or dialog took fails the case at its
// end, as an unused window script does.
class RisposteAvanzate : public FallisceAllaFine {
 protected:
  RisposteAvanzate() : FallisceAllaFine({"input \"Z\"", "open file \"/nessuno/archivio.zip\""}) {}
};

TEST_F(RisposteAvanzate, AQueuedInputOrFileNothingTookFailsTheCase) {
  rt.queueInput("presa");
  EXPECT_EQ(rt.input("Domanda"), "presa");  // taken: no failure for it
  rt.queueInput("Z");
  rt.queueOpenFile("/nessuno/archivio.zip");
}

// A question or a window the road did not script fails the case at its end, each named;
// what it scripted (by text, by a queued answer, by the window's name) and a plain notice
// do not.
class NonPrevisti : public FallisceAllaFine {
 protected:
  NonPrevisti() : FallisceAllaFine({"Annullare l'importazione? -> Yes", "[frmNonPrevista]"}) {}
};

TEST_F(NonPrevisti, AQuestionOrAWindowNobodyScriptedFailsTheCase) {
  rispondi("Procedere?", forms::Answer::No);
  EXPECT_EQ(rt.message("Procedere?", forms::Buttons::YesNo), forms::Answer::No);
  rt.queueAnswer(forms::Answer::Cancel);
  EXPECT_EQ(rt.message("Sovrascrivere il file?", forms::Buttons::OKCancel), forms::Answer::Cancel);
  rt.message("Operazione completata.");
  bool vista = false;
  inFinestra("frmPrevista", [&](forms::Form&) { vista = true; });
  forms::Form prevista("frmPrevista");
  campione::apriModale(rt, prevista);
  EXPECT_TRUE(vista);

  // Unscripted: the question takes its first button, the window closes at once.
  EXPECT_EQ(rt.message("Annullare l'importazione?", forms::Buttons::YesNo), forms::Answer::Yes);
  forms::Form nonPrevista("frmNonPrevista");
  campione::apriModale(rt, nonPrevista);
  EXPECT_FALSE(nonPrevista.isLoaded());
}

// An input box or a file, folder or printer dialog the road did not script fails the case at
// its end, each named; it is answered Cancel, so the road goes on. One it scripted, Cancel
// included, does not.
class DialoghiNonPrevisti : public FallisceAllaFine {
 protected:
  DialoghiNonPrevisti()
      : FallisceAllaFine({"input box \"Primo avvio: Regime contabile / (S o F)\"",
                          "open file dialog \"Importa dati\"", "save file dialog \"Salva report\"",
                          "folder dialog \"Cartella di esportazione\"", "printer setup dialog \"Ufficio\""}) {}
};

TEST_F(DialoghiNonPrevisti, AnUnscriptedInputBoxOrDialogFailsTheCase) {
  rt.queueInput("");
  EXPECT_EQ(rt.input("Nome della macchina", "Postazione"), "");
  rt.queueFolder("/esporta");
  EXPECT_EQ(rt.browseFolder("Cartella di esportazione"), "/esporta");

  EXPECT_EQ(rt.input("Regime contabile\n(S o F)", "Primo avvio"), "");
  EXPECT_EQ(rt.openFile({"Importa dati", "Testo|*.txt", demo(), ""}), "");
  EXPECT_EQ(rt.saveFile({"Salva report", "", demo(), "report.pdf"}), "");
  EXPECT_EQ(rt.browseFolder("Cartella di esportazione"), "");
  forms::PrinterSetup stampante{"Ufficio", "A4", false};
  EXPECT_FALSE(rt.printerSetup(stampante));
}

// The same box, question or window met again and again with nothing scripted (the program
// asking anew after each answer) stops the case at once, named, the program ended there; at
// its end the case names each once, with how many times it came.
class RipetutiNonPrevisti : public FallisceAllaFine {
 protected:
  RipetutiNonPrevisti()
      : FallisceAllaFine({"Primo avvio: Regime contabile\" (20 times)", "Ritentare la copia? -> Retry (20 times)",
                          "[frmRegime] (20 times)"}) {}
};

TEST_F(RipetutiNonPrevisti, TheSameUnscriptedBoxAgainAndAgainStopsTheCaseAtOnce) {
  forms::Form regime("frmRegime");
  struct Richiesta {
    const char* nome;
    std::function<bool()> chiediAncora;  // one turn of the program's loop
  };
  const Richiesta richieste[] = {
      {"Primo avvio: Regime contabile", [&] { return rt.input("Regime contabile", "Primo avvio").empty(); }},
      {"Ritentare la copia? -> Retry",
       [&] { return rt.message("Ritentare la copia?", forms::Buttons::RetryCancel) == forms::Answer::Retry; }},
      {"[frmRegime]", [&] {
         campione::apriModale(rt, regime);
         return true;
       }},
  };
  for (const Richiesta& r : richieste) {
    int volte = 0;
    bool finito = false;
    const std::vector<std::string> fallimenti = fallimentiDi([&] {
      try {
        while (r.chiediAncora() && volte < 1000) ++volte;
      } catch (const forms::EndProgram&) {
        finito = true;
      }
    });
    EXPECT_TRUE(finito) << r.nome;
    EXPECT_EQ(volte, 19) << r.nome;
    ASSERT_EQ(fallimenti.size(), 1u) << ::testing::PrintToString(fallimenti);
    EXPECT_NE(fallimenti[0].find("20 times what it did not script, and stops there: "), std::string::npos)
        << fallimenti[0];
    EXPECT_NE(fallimenti[0].find(r.nome), std::string::npos) << fallimenti[0];
  }
}

// A window opened beside the main window and left open fails the case at its end, named; one
// the road closed does not.
class FinestraLasciata : public FallisceAllaFine {
 protected:
  FinestraLasciata() : FallisceAllaFine({"the window frmLasciata was left open"}) {}
  forms::Form chiusa{"frmChiusa"};
  forms::Form lasciata{"frmLasciata"};
};

TEST_F(FinestraLasciata, AWindowBesideTheMainOneLeftOpenFailsTheCase) {
  campione::apriAccanto(rt, chiusa);
  campione::apriAccanto(rt, lasciata);
  chiusa.unload();
  EXPECT_TRUE(lasciata.isLoaded());
}

// However many windows one case shows, each goes to its script: the last, after hundreds of
// a window shown again and again, included.
TEST_F(Percorso, EveryWindowOfALongRoadGoesToItsScript) {
  int ripetute = 0;
  bool ultima = false;
  inOgniFinestra("frmRipetuta", [&](forms::Form&) { ++ripetute; });
  inFinestra("frmUltima", [&](forms::Form&) { ultima = true; });
  for (int i = 0; i < 1000; ++i) {
    forms::Form ripetuta("frmRipetuta");
    campione::apriModale(rt, ripetuta);
  }
  fineOgniFinestra("frmRipetuta");
  forms::Form ultimaFinestra("frmUltima");
  campione::apriModale(rt, ultimaFinestra);
  EXPECT_EQ(ripetute, 1000);
  EXPECT_TRUE(ultima);
  EXPECT_EQ(nonPrevisti(), std::vector<std::string>{});
}

// The program's own print dialog (Qt's, where the program sees no printer) is no window of
// the script: with no user for it, it is cancelled at once and fails the case at its end,
// named; with one, it is left to that user. Both cases see no printer, as the print roads
// do, so that no print service of the machine holds the dialog.
class StampaSenzaUtente : public SenzaStampanti<FallisceAllaFine> {
 protected:
  StampaSenzaUtente() : SenzaStampanti({"print dialog \"Quote Parte 2001-0405\""}) {}
};

class StampaConUtente : public SenzaStampanti<Percorso> {};

// A print dialog as the program's output opens one, answered by `utente` if any (given it
// as it shows); true when it was cancelled. Nobody answering, it is given up after a while, so
// that the case fails rather than waits.
bool dialogoStampaCancellato(const std::function<void(QPrintDialog&)>& utente = nullptr) {
  QPrinter stampante;
  stampante.setDocName("Quote Parte 2001-0405");
  QPrintDialog dialogo(&stampante);
  if (utente) QTimer::singleShot(0, &dialogo, [&] { utente(dialogo); });
  QTimer::singleShot(10000, &dialogo, [&] {
    ADD_FAILURE() << "the print dialog waited 10 s for a user";
    dialogo.reject();
  });
  return dialogo.exec() == QDialog::Rejected;
}

TEST_F(StampaSenzaUtente, ThePrintDialogWithNoUserIsCancelledAtOnce) {
  QElapsedTimer tempo;
  tempo.start();
  EXPECT_TRUE(dialogoStampaCancellato());
  EXPECT_LT(tempo.elapsed(), 5000);
}

TEST_F(StampaConUtente, ThePrintDialogOfARoadWithAUserIsLeftToThatUser) {
  conUtenteDellaStampa();
  bool visto = false;
  EXPECT_FALSE(dialogoStampaCancellato([&](QPrintDialog& d) {
    visto = d.isVisible();
    d.accept();
  }));
  EXPECT_TRUE(visto);
  EXPECT_EQ(nonPrevisti(), std::vector<std::string>{});
}

// A road presses a hidden control only by a name comandi_nascosti.h lists: the chart of the
// developer mode, hidden as the listed ones, fails the case, named with the road's own file
// and line, and is not pressed; a listed one is.
TEST(Armatura, OnlyAListedHiddenControlIsPressed) {
  forms::Form f("Main");
  int grafici = 0, esportazioni = 0;
  for (const auto& [nome, premuti] :
       {std::pair{"cmdGrafico", &grafici}, std::pair{"cmdEsportaXLS", &esportazioni}}) {
    QPushButton* pulsante = campione::pulsanteNascosto(f, nome);
    QObject::connect(pulsante, &QPushButton::clicked, [contati = premuti] { ++*contati; });
  }
  const int riga = __LINE__ + 1;
  const std::vector<::testing::TestPartResult> esiti = esitiDi([&] { cliccaNascosto(f, "cmdGrafico"); });
  ASSERT_EQ(esiti.size(), 1u);
  EXPECT_NE(std::string(esiti[0].message()).find("cmdGrafico is no hidden control a road may press"),
            std::string::npos)
      << esiti[0].message();
  EXPECT_EQ(fs::path(esiti[0].file_name()).filename(), "test_armatura.cpp");
  EXPECT_EQ(esiti[0].line_number(), riga);
  EXPECT_EQ(grafici, 0);

  EXPECT_EQ(fallimentiDi([&] { cliccaNascosto(f, "cmdEsportaXLS"); }), std::vector<std::string>{});
  EXPECT_EQ(esportazioni, 1);
}

}  // namespace
}  // namespace vordan::percorsi
