// The harness's reading of the roads' sources: every shortcut past the user's way into the
// program fails the case, named by file and line, however the road spells it; what the
// user's way is, and what comandi_nascosti.h lets a file do, with why, is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "comandi_nascosti.h"
#include "scorciatoie.h"
#include "strade_lette.h"
#include "temp_folder.h"

namespace vordan::percorsi {
namespace {

const fs::path& radiceDelleStrade() {
  static const fs::path radice = VORDAN_SORGENTI_PROVA;
  return radice;
}

// The program's commands, as the harness reads them from its headers.
const std::vector<std::string>& comandiLetti() {
  static const std::vector<std::string> comandi = comandiDelProgramma(radiceDelleStrade());
  return comandi;
}

// A road's source that goes past the user's way, read as the harness reads every road: each
// shortcut named with its file and line, by what it called or set.
struct StradaScorciatoia {
  const char* caso;
  const char* riga;    // the road's third line
  const char* chiama;  // what the report names
};

void PrintTo(const StradaScorciatoia& s, std::ostream* os) { *os << s.caso; }

// A road of four lines around `riga`.
std::string stradaCon(const std::string& riga) {
  return "#include \"percorso.h\"\nvoid strada(Percorso& p, forms::Form& f) {\n" + riga + "\n}\n";
}

class Scorciatoie : public ::testing::TestWithParam<StradaScorciatoia> {};

TEST_P(Scorciatoie, AreEachNamedWithFileAndLine) {
  const StradaScorciatoia& s = GetParam();
  const std::vector<Scorciatoia> trovate =
      scorciatoie("test_strada.cpp", stradaCon(s.riga), ViePermesse(), comandiLetti());
  ASSERT_EQ(trovate.size(), 1u) << ::testing::PrintToString(trovate);
  EXPECT_EQ(trovate[0].file, "test_strada.cpp");
  EXPECT_EQ(trovate[0].riga, 3);
  EXPECT_EQ(trovate[0].cosa.rfind(std::string(s.chiama) + ": ", 0), 0u) << trovate[0].cosa;
}

INSTANTIATE_TEST_SUITE_P(
    Armatura, Scorciatoie,
    ::testing::Values(
        // A command of the program, however named, qualified or brought in.
        StradaScorciatoia{"ACommandCalled", "  comandi::cmdImportaEsporta();", "cmdImportaEsporta"},
        StradaScorciatoia{"ACommandFullyQualified", "  ::vordan::comandi::SceltaCIFEffettuata();",
                          "SceltaCIFEffettuata"},
        StradaScorciatoia{"TheChartCommandCalled", "  using namespace comandi; cmdGrafico();", "cmdGrafico"},
        StradaScorciatoia{"ACommandsGuardCalledBare", "  using namespace vordan::comandi; SoloPostazioneServer();",
                          "SoloPostazioneServer"},
        StradaScorciatoia{"TheCompactionCalled", "  maintenance::CompattazioneKa();", "CompattazioneKa"},
        StradaScorciatoia{"AHandlerCalled", "  f.control<Selezion>(\"Selezion\")->cmdConfer_Click();",
                          "cmdConfer_Click"},
        // A window opened past its command.
        StradaScorciatoia{"AWindowOpened", "  cif::MostraGraficoCIF();", "MostraGraficoCIF"},
        StradaScorciatoia{"AWindowShownByTheRunTime", "  p.scriptato().showModal(f);", "showModal"},
        // A control set or clicked past the helpers.
        StradaScorciatoia{"ATextSet", "  f.control<QLineEdit>(\"txtCodice\")->setText(\"12\");", "setText"},
        StradaScorciatoia{"AButtonClicked", "  f.control<QPushButton>(\"cmdConfer\")->click();", "click"},
        StradaScorciatoia{"AButtonClickedInAWhile", "  f.control<QPushButton>(\"cmdConfer\")->animateClick();",
                          "animateClick"},
        StradaScorciatoia{"ACheckBoxToggled", "  f.control<QCheckBox>(\"chkSpunta\")->toggle();", "toggle"},
        StradaScorciatoia{"AClickNamedByItsClass",
                          "  f.control<QPushButton>(\"cmdConfer\")->QAbstractButton::click();", "click"},
        StradaScorciatoia{"AClickTakenByItsAddress",
                          "  QTimer::singleShot(0, f.control<QPushButton>(\"cmdConfer\"), &QAbstractButton::click);",
                          "click"},
        StradaScorciatoia{"AMenuEntryTriggered", "  f.findChild<QAction*>(\"mnuEsci\")->trigger();", "trigger"},
        // A control put in reach by hand.
        StradaScorciatoia{"AHiddenButtonMadeVisible", "  f.control<QWidget>(\"cmdGrafico\")->setVisible(true);",
                          "setVisible"},
        StradaScorciatoia{"AHiddenButtonShown", "  f.control<QWidget>(\"cmdGrafico\")->show();", "show"},
        StradaScorciatoia{"ADisabledButtonEnabled", "  f.control<QWidget>(\"cmdConfer\")->setEnabled(true);",
                          "setEnabled"},
        StradaScorciatoia{"AReadOnlyBoxMadeWritable", "  f.control<QLineEdit>(\"txtCodice\")->setReadOnly(false);",
                          "setReadOnly"},
        // An event, a signal or a method sent to a control by hand.
        StradaScorciatoia{"AHiddenButtonUnderTheMouse",
                          "  QTest::mouseClick(f.control<QWidget>(\"cmdGrafico\"), Qt::LeftButton);", "mouseClick"},
        StradaScorciatoia{"AKeyClickedBare",
                          "  using namespace QTest; keyClick(f.control<QWidget>(\"txtCodice\"), Qt::Key_Return);",
                          "keyClick"},
        StradaScorciatoia{"AnEventSent", "  QCoreApplication::sendEvent(f.control<QWidget>(\"txtCodice\"), &tasto);",
                          "sendEvent"},
        StradaScorciatoia{"AButtonsSignalCalled", "  f.control<QPushButton>(\"cmdConfer\")->clicked(false);",
                          "clicked"},
        StradaScorciatoia{"ASignalEmitted", "  emit premuto();", "emit"},
        StradaScorciatoia{"AMethodInvokedByName",
                          "  QMetaObject::invokeMethod(f.control<QPushButton>(\"cmdConfer\"), \"click\");",
                          "invokeMethod"},
        // A hidden control pressed past the list.
        StradaScorciatoia{"AnUnlistedHiddenControlPressed", "  prova::cliccaNascosto(f, \"cmdGrafico\");",
                          "cliccaNascosto"},
        // A raw string ends at its own delimiter, a quote inside it no string's start.
        StradaScorciatoia{"ACommandAfterARawStringHoldingAQuote",
                          R"x(  const char* virgolette = R"(")"; comandi::cmdGrafico();)x", "cmdGrafico"}),
    [](const ::testing::TestParamInfo<StradaScorciatoia>& info) { return std::string(info.param.caso); });

// What a road writes about the program in its comments and strings, a window's script, the
// application's own box for what no handler trapped, a connection to a control's signal and
// a way a file is let (with why) are no shortcut; the same file's other ways still are, and
// a namesake of the file elsewhere is not let.
TEST(Armatura, TheUsersWayAndWhatIsLetAreNoShortcut) {
  const std::string strada = stradaCon(R"(  // comandi::cmdGrafico() would skip the button: premiComando presses it.
  p.premiComando("cmdImportaEsporta");
  p.inFinestra("frmCodice", [](forms::Form& f) {
    prova::digita(f, "txtCodice", "a \"->setText(\" b");
    prova::premiTasto(f, "txtCodice", Qt::Key_Escape);
    QObject::connect(f.control<QPushButton>("cmdConfer"), &QPushButton::clicked, [] {});
    prova::clicca(f, "cmdConfer");
  });
  const char* grezza = R"x(comandi::cmdGrafico(); x->setText("1");)x";
  /* cif::MostraGraficoCIF(); */
  const char separati = '"'; const long mille = 1'000;
  MostraErrore(erroreCorrente());)");
  EXPECT_EQ(scorciatoie("test_strada.cpp", strada, ViePermesse(), comandiLetti()), std::vector<Scorciatoia>{});

  const std::vector<Eccezione> finestre{{"support/test_strada.h", Via::Finestra, "measured"}};
  const std::string misurata =
      stradaCon("  cif::MostraGraficoCIF(); f.control<QCheckBox>(\"chk\")->setChecked(true);");
  for (const char* file : {"tests/support/test_strada.h", "tests/percorsi/test_strada.h"}) {
    SCOPED_TRACE(file);
    std::vector<std::string> nomi;
    for (const Scorciatoia& s : scorciatoie(file, misurata, finestre, comandiLetti()))
      nomi.push_back(s.cosa.substr(0, s.cosa.find(':')));
    EXPECT_EQ(nomi, (std::string(file).starts_with("tests/support/")
                         ? std::vector<std::string>{"setChecked"}
                         : std::vector<std::string>{"MostraGraficoCIF", "setChecked"}));
  }
}

// The harness reads, beside the roads, the test helpers they include (one included by
// another too), each header with the .cpp beside it; not the program's own sources, nor a
// helper no road includes.
TEST(Armatura, TheHelpersTheRoadsIncludeAreReadToo) {
  const testing::TempFolder radice;
  const auto scrivi = [&](const char* file, const std::string& testo) {
    fs::create_directories((radice / file).parent_path());
    testing::writeBytes(radice / file, testo);
  };
  scrivi("tests/percorsi/test_strada.cpp", "#include \"percorso.h\"\n#include \"../../src/core/stato.h\"\n");
  scrivi("tests/percorsi/percorso.h", "#include \"mano.h\"\n");
  scrivi("tests/support/mano.h", "  #  include \"tasti.h\"\n");
  scrivi("tests/support/tasti.h", "");
  scrivi("tests/support/tasti.cpp", "");
  scrivi("tests/support/altro.h", "");
  scrivi("src/core/stato.h", "");
  std::vector<std::string> letti;
  for (const fs::path& file : sorgentiDelleStrade(radice.path()))
    letti.push_back(file.lexically_relative(radice.path()).generic_string());
  EXPECT_EQ(letti, (std::vector<std::string>{"tests/percorsi/percorso.h", "tests/percorsi/test_strada.cpp",
                                             "tests/support/mano.h", "tests/support/tasti.cpp",
                                             "tests/support/tasti.h"}));
}

// Every road source reaches the program as its user does, but where comandi_nascosti.h lets
// one past, with why: each shortcut fails the case, named by its file and line.
TEST(Armatura, EveryRoadReachesTheProgramAsItsUserDoes) {
  ASSERT_TRUE(fs::exists(radiceDelleStrade() / "tests/percorsi/percorso.cpp")) << radiceDelleStrade();
  for (const Scorciatoia& s : scorciatoieDelleStrade(radiceDelleStrade(), ViePermesse()))
    ADD_FAILURE_AT(s.file.c_str(), s.riga) << s.cosa;
}

}  // namespace
}  // namespace vordan::percorsi
