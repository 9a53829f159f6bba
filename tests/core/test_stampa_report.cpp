// Report printing through the report control, the dated text reports and the developer
// aids (SQL console, folder browser).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>

#include <QApplication>
#include <QScrollBar>
#include <QTextBrowser>
#include <regex>

#include "base_dati_core.h"
#include "core/aiuto.h"
#include "core/console_sql.h"
#include "core/controllo_report.h"
#include "core/resoconti.h"
#include "core/risorse.h"
#include "core/sfoglia_cartella.h"
#include "core/stampa_report.h"
#include "platform/forms/qt_runtime.h"
#include "platform/report/recording_report_output.h"
#include "platform/text/clock.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"

namespace vordan::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Destinazione = ControlloReport::Destinazione;
using Uscita = report::RecordedReport::Destination;

// The test template. Its first line is a comment naming SubTotaliQP as the table the report reads.
// The heading shows three parameters, and the section repeats once for each SubTotaliQP row.
constexpr const char* kProva = R"({{! sources: SubTotaliQP }}
<h1>{{TipoStampa}} {{TotaleRicavi18}} {{Nota}}</h1>
{{#SubTotaliQP}}<p>{{IdPostazione}}: {{SubTotaleQPEuro}}</p>{{/SubTotaliQP}}
)";

// Each test gets a recorder in place of the real report output, the test database as the data file
// and the success guard set. It also gets Prova.mustache in a reports folder under the program
// folder.
class StampaReportTest : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    // Output goes to the member recorder. TearDown sets it back to nullptr before the fixture,
    // recorder included, is destroyed.
    report::setReportOutput(&uscita);
    stato().gPercorsoDB = connessione().path().string();
    stato().gStampaRiuscita = true;
    std::filesystem::create_directory(cartella / "reports");
    writeBytes(cartella / "reports" / "Prova.mustache", kProva);
  }
  void TearDown() override {
    report::setReportOutput(nullptr);
    ConBaseDati::TearDown();
  }

  static void subtotale(const char* postazione, double euro) {
    // Inserts one subtotal row under voice B, sub-voice 1, binding the station and the amount to
    // ?1 and ?2.
    esegui("INSERT INTO SubTotaliQP (CodVoceSpesa, CodSottoVoceSpesa, IdPostazione, "
           "SubTotaleQPEuro) VALUES ('B', 1, ?1, ?2)",
           {Variant(postazione), Variant(euro)});
  }

  // Used in failure output, so a broken assertion shows what the program said, or a placeholder
  // when it said nothing.
  std::string messaggio(std::size_t i = 0) const {
    return i < rt.messages.size() ? rt.messages[i].text : std::string("(nessun messaggio)");
  }

  report::RecordingReportOutput uscita;
  ControlloReport crStampa;
};

using Stampa = std::function<void(ControlloReport&)>;

const Stampa stampaSemplice = [](ControlloReport& r) { StampaReport("Prova", "", r); };
const Stampa stampaPiuTabelle = [](ControlloReport& r) {
  StampaReportPiuTabelle("Prova", "", r, 3);
};
const Stampa stampaConParametri = [](ControlloReport& r) {
  StampaReportConParametri("Prova", "", r, "ANTEPRIMA", true);
};

// With gStampaRiuscita false on entry, each of the three routines returns without touching the
// control, the output or the messages, and the guard stays false. This is how a failed print stops
// the caller's later reports.
TEST_F(StampaReportTest, WithTheGuardFalseNoRoutineTouchesTheControl) {
  stato().gParametriReport = {{"TipoStampa", "BOZZA-Vordan"}};
  for (const Stampa& stampa : {stampaSemplice, stampaPiuTabelle, stampaConParametri}) {
    ControlloReport report;
    report.destinazione = Destinazione::Finestra;
    report.titoloFinestra = "Titolo";
    report.campiParametro = {"x;y;True"};
    stato().gStampaRiuscita = false;
    stampa(report);
    EXPECT_EQ(report.destinazione, Destinazione::Finestra);
    EXPECT_EQ(report.fileReport, "");
    EXPECT_TRUE(report.fileDati.empty());
    EXPECT_THAT(report.campiParametro, ElementsAre("x;y;True"));
    EXPECT_FALSE(stato().gStampaRiuscita);
  }
  EXPECT_TRUE(uscita.reports.empty());
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(StampaReportTest, DestinationFollowsTheRoutineTheModeAndTheCallersChoice) {
  struct Caso {
    const char* nome;
    const char* rigaComando;
    Stampa stampa;
    Uscita uscita;
    std::size_t fileDati;
  };
  const Stampa conParametriStampa = [](ControlloReport& r) {
    StampaReportConParametri("Prova", "", r, "Stampa", false);
  };
  // StampaReport goes to the printer even under DEBUG, while StampaReportPiuTabelle goes to
  // preview under DEBUG. StampaReportConParametri follows its mode: "ANTEPRIMA" goes to preview,
  // "Stampa" to the printer unless DEBUG. fileDati holds one copy of the database path for each
  // table, so 3 for the call with 3.
  const Caso casi[] = {
      {"StampaReport", "", stampaSemplice, Uscita::Printer, 1},
      {"StampaReport DEBUG", "DEBUG", stampaSemplice, Uscita::Printer, 1},
      {"PiuTabelle", "", stampaPiuTabelle, Uscita::Printer, 3},
      {"PiuTabelle DEBUG", "DEBUG", stampaPiuTabelle, Uscita::Preview, 3},
      {"ANTEPRIMA", "", stampaConParametri, Uscita::Preview, 1},
      {"Stampa", "", conParametriStampa, Uscita::Printer, 1},
      {"Stampa DEBUG", "DEBUG", conParametriStampa, Uscita::Preview, 1},
  };
  for (const Caso& c : casi) {
    stato().gRigaComando = c.rigaComando;
    // Cleared for each case so that index 0 is this case's report.
    uscita.reports.clear();
    ControlloReport report;
    c.stampa(report);
    EXPECT_TRUE(stato().gStampaRiuscita) << c.nome << ": " << messaggio();
    ASSERT_EQ(uscita.reports.size(), 1u) << c.nome;
    EXPECT_EQ(uscita.reports[0].destination, c.uscita) << c.nome;
    EXPECT_EQ(uscita.reports[0].report.title, "Prova") << c.nome;
    EXPECT_EQ(report.fileReport, (cartella / "reports" / "Prova.mustache").string()) << c.nome;
    EXPECT_EQ(report.fileDati,
              std::vector<std::string>(c.fileDati, stato().gPercorsoDB)) << c.nome;
  }
  EXPECT_TRUE(rt.messages.empty()) << messaggio();
}

// The three parameters fill the heading, and "Nota" reaches the template whole even though it
// holds a ';'. After the print the control keeps three empty parameter fields, one for each
// parameter.
TEST_F(StampaReportTest, ParametersReachTheTemplateAndTheFieldsAreEmptiedAfterwards) {
  stato().gParametriReport = {{"TipoStampa", "BOZZA-Vordan"},
                              {"TotaleRicavi18", "(vedere preventivo)"},
                              {"Nota", "a;b"}};
  StampaReportConParametri("Prova", "", crStampa, "ANTEPRIMA", true);
  ASSERT_EQ(uscita.reports.size(), 1u) << messaggio();
  EXPECT_THAT(uscita.reports[0].report.html,
              HasSubstr("<h1>BOZZA-Vordan (vedere preventivo) a;b</h1>"));
  EXPECT_THAT(crStampa.campiParametro, ElementsAre("", "", ""));

  // Also when the print fails: the next report of this control inherits nothing.
  uscita.failingPrints = 1;
  StampaReportConParametri("Prova", "", crStampa, "Stampa", true);
  EXPECT_FALSE(stato().gStampaRiuscita);
  EXPECT_THAT(crStampa.campiParametro, ElementsAre("", "", ""));
}

TEST_F(StampaReportTest, RowsComeFromTheDatabaseFilteredByTheSelectionFormula) {
  subtotale("POSTAZIONE1", 1234.5);
  subtotale("POSTAZIONE2", 99);
  // The formula names the station in lowercase yet selects POSTAZIONE1. Amounts come out in
  // Italian form, 1234.5 as "1.234,50", and the formula is left in the control.
  StampaReport("Prova", "{SubTotaliQP.IdPostazione} = 'postazione1'", crStampa);
  ASSERT_EQ(uscita.reports.size(), 1u) << messaggio();
  EXPECT_THAT(uscita.reports[0].report.html, HasSubstr("<p>POSTAZIONE1: 1.234,50</p>"));
  EXPECT_THAT(uscita.reports[0].report.html, Not(HasSubstr("POSTAZIONE2")));
  EXPECT_EQ(crStampa.formulaSelezione, "{SubTotaliQP.IdPostazione} = 'postazione1'");

  // A printing window holds the database exclusively through DAO while it prints.
  connessione().close();
  ConnettiDB("DAO");
  StampaReport("Prova", "", crStampa);
  databaseDAO().close();
  ASSERT_EQ(uscita.reports.size(), 2u) << messaggio();
  EXPECT_THAT(uscita.reports[1].report.html, HasSubstr("POSTAZIONE2: 99,00"));
}

// A report whose rows and totals the caller works out itself: its data, read as the
// report runs, come after the parameter fields; the page goes to the printer the control
// names, or into its PDF file in place of the printer; a failure to read the data is the
// report's failure.
TEST_F(StampaReportTest, CallersDataPrinterAndPrintToFile) {
  writeBytes(cartella / "reports" / "Preparato.mustache",
             "<h1>{{TipoStampa}} {{Partner}}</h1>{{#Quote}}<p>{{Voce}} {{Euro}}</p>{{/Quote}}");
  // A parameter field written as "name;value;flag", giving TipoStampa the value BOZZA.
  crStampa.campiParametro = {"TipoStampa;BOZZA;True"};
  int letture = 0;
  // The caller's data source is counted, so the test can see it is read once for each print.
  crStampa.datiPreparati = [&letture] {
    ++letture;
    report::ReportData dati;
    dati.parameters = {{"Partner", "nessuno"}};
    dati.tables = {{"Quote", {{{"Voce", Variant("B1")}, {"Euro", Variant(12.5)}}}}};
    return dati;
  };
  // Printer name, paper size and landscape; all three must reach the recorded report.
  crStampa.stampante = {"Ufficio 2", "A3", true};
  StampaReport("Preparato", "{QryRiepilogo.IdAttivita} = 501", crStampa);
  ASSERT_EQ(uscita.reports.size(), 1u) << messaggio();
  EXPECT_EQ(uscita.reports[0].destination, Uscita::Printer);
  EXPECT_THAT(uscita.reports[0].report.html, HasSubstr("<h1>BOZZA nessuno</h1><p>B1 12,50</p>"));
  EXPECT_EQ(uscita.reports[0].report.printer.name, "Ufficio 2");
  EXPECT_EQ(uscita.reports[0].report.printer.paperSize, "A3");
  EXPECT_TRUE(uscita.reports[0].report.printer.landscape);
  EXPECT_EQ(letture, 1);

  const auto file = cartella / "preparato.pdf";
  // With filePdf set the report is written there as a PDF instead of being printed or previewed.
  // The recorder's count therefore stays at 1, and the file starts with "%PDF".
  crStampa.filePdf = file.string();
  StampaReport("Preparato", "", crStampa);
  EXPECT_EQ(uscita.reports.size(), 1u);  // neither printed nor previewed
  EXPECT_EQ(readBytes(file).rfind("%PDF", 0), 0u);
  EXPECT_TRUE(stato().gStampaRiuscita) << messaggio();

  // A data source that throws makes the print fail. The message is the number, three spaces, the
  // description, two spaces and the number again.
  crStampa.datiPreparati = [] () -> report::ReportData {
    throw RuntimeError(3078, "Impossibile trovare la tabella o la query di input 'Quote'.");
  };
  StampaReport("Preparato", "", crStampa);
  EXPECT_FALSE(stato().gStampaRiuscita);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "3078   Impossibile trovare la tabella o la query di input 'Quote'.  3078");
}

TEST_F(StampaReportTest, ShippedTemplateIsFoundWhenTheProgramFolderHasNone) {
  // With no reports folder in the program folder, ProvaStampa is taken from a shipped folder also
  // named reports, and its output carries both the parameter and the row.
  std::filesystem::remove_all(cartella / "reports");
  subtotale("POSTAZIONE1", 10);
  stato().gParametriReport = {{"TipoStampa", "BOZZA-Vordan"}};
  StampaReportConParametri("ProvaStampa", "", crStampa, "ANTEPRIMA", true);
  ASSERT_EQ(uscita.reports.size(), 1u) << messaggio();
  EXPECT_EQ(std::filesystem::path(crStampa.fileReport).parent_path().filename(), "reports");
  EXPECT_THAT(uscita.reports[0].report.html, HasSubstr("Prova di stampa - BOZZA-Vordan"));
  EXPECT_THAT(uscita.reports[0].report.html, HasSubstr("POSTAZIONE1"));
}

TEST_F(StampaReportTest, FailureShowsNumberAndDescriptionAndStopsTheNextPrints) {
  struct Caso {
    const char* nome;
    const char* modello;  // the template's text; nullptr: no template
    Stampa stampa;
    std::string testo;
  };
  const std::string percorso = (cartella / "reports" / "Rotto.mustache").string();
  // Each failure clears the guard and shows one message with the program's title and an OK button.
  // The cases are a missing template (53), a malformed one (31001), a source table absent from the
  // database (3078), a formula that does not parse (31002) and zero data files (5).
  const Caso casi[] = {
      {"missing", nullptr, [](ControlloReport& r) { StampaReport("Rotto", "", r); },
       "53   Modello di stampa non trovato: " + percorso + "  53"},
      {"malformed", "{{#SubTotaliQP}}",
       [](ControlloReport& r) { StampaReport("Rotto", "", r); },
       "31001   Modello di stampa non valido: " + percorso + " (Unclosed section"},
      {"unknown table", "{{! sources: Manca }}",
       [](ControlloReport& r) { StampaReportConParametri("Rotto", "", r, "", false); },
       "3078   Impossibile trovare la tabella o la query di input 'Manca'.  3078"},
      {"bad formula", "{{! sources: SubTotaliQP }}",
       [](ControlloReport& r) { StampaReport("Rotto", "{IdPostazione} = ", r); },
       "31002   Formula di selezione non valida: {IdPostazione} = "},
      {"no data files", "x",
       [](ControlloReport& r) { StampaReportPiuTabelle("Rotto", "", r, 0); },
       "5   Numero di file di dati del report non valido: 0  5"},
  };
  subtotale("POSTAZIONE1", 1);
  for (const Caso& c : casi) {
    // The template is removed and rewritten for each case; a null text leaves it missing.
    std::filesystem::remove(percorso);
    if (c.modello != nullptr) writeBytes(percorso, c.modello);
    rt.clearRecord();
    // Set again for each case, since the previous case's failure cleared it.
    stato().gStampaRiuscita = true;
    c.stampa(crStampa);
    EXPECT_FALSE(stato().gStampaRiuscita) << c.nome;
    ASSERT_EQ(rt.messages.size(), 1u) << c.nome;
    EXPECT_THAT(rt.messages[0].text, HasSubstr(c.testo)) << c.nome;
    EXPECT_EQ(rt.messages[0].title, "Pratovel 2001") << c.nome;
    EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::OK) << c.nome;
    // The caller's next report does nothing.
    stampaSemplice(crStampa);
    EXPECT_EQ(rt.messages.size(), 1u) << c.nome;
  }
  // No case got as far as producing output.
  EXPECT_TRUE(uscita.reports.empty());
}

// Under DEBUG a failed print shows error 31005 with Retry and Cancel. Two failures answered with
// Retry lead to a third attempt that prints, two messages in all. Then five failures with Cancel
// at the first add one more message, leave the guard false and print nothing.
TEST_F(StampaReportTest, UnderDebugAFailedPrintIsRetriedUntilItWorksOrIsCancelled) {
  stato().gRigaComando = "DEBUG";
  uscita.failingPrints = 2;
  rt.queueAnswer(forms::Answer::Retry);
  rt.queueAnswer(forms::Answer::Retry);
  StampaReport("Prova", "", crStampa);
  EXPECT_TRUE(stato().gStampaRiuscita);
  EXPECT_EQ(uscita.reports.size(), 1u);
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, "31005   Stampante non disponibile  31005");
  EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::RetryCancel);

  uscita.failingPrints = 5;
  rt.queueAnswer(forms::Answer::Cancel);
  StampaReport("Prova", "", crStampa);
  EXPECT_FALSE(stato().gStampaRiuscita);
  EXPECT_EQ(rt.messages.size(), 3u);
  EXPECT_EQ(uscita.reports.size(), 1u);
}

// A print the user cancelled at the print dialog is no failure: no message (no offer to
// try again under "DEBUG" either), the guard cleared so that the caller's run stops, and
// the cancel marked for the caller; the next print that goes ahead clears the mark.
TEST_F(StampaReportTest, PrintCancelledAtTheDialogStopsTheRunWithoutAMessage) {
  struct Caso {
    const char* nome;
    const char* rigaComando;
    Stampa stampa;
  };
  const Caso casi[] = {
      {"plain", "", stampaSemplice},
      {"plain under DEBUG", "DEBUG", stampaSemplice},
      {"several tables", "", stampaPiuTabelle},
      {"parameters", "",
       [](ControlloReport& r) { StampaReportConParametri("Prova", "", r, "Stampa", true); }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    stato().gRigaComando = c.rigaComando;
    stato().gStampaRiuscita = true;
    // Makes the next print end as cancelled at the dialog.
    uscita.cancelledPrints = 1;
    c.stampa(crStampa);
    EXPECT_FALSE(stato().gStampaRiuscita);
    EXPECT_TRUE(stato().stampaAnnullata);
    EXPECT_TRUE(rt.messages.empty()) << messaggio();
    EXPECT_EQ(uscita.cancelled, 1);
    // The caller's next report does nothing.
    stampaSemplice(crStampa);
    // The guard is false, so this print is skipped and the cancel count does not rise.
    EXPECT_EQ(uscita.cancelled, 1);
    EXPECT_TRUE(uscita.reports.empty());

    // With the guard set again, the same print goes ahead and clears the cancel mark.
    stato().gStampaRiuscita = true;
    c.stampa(crStampa);
    EXPECT_TRUE(stato().gStampaRiuscita);
    EXPECT_FALSE(stato().stampaAnnullata);
    EXPECT_EQ(uscita.reports.size(), 1u);
    // The recorder is reset for the next case.
    uscita.reports.clear();
    uscita.cancelled = 0;
  }
}

TEST_F(StampaReportTest, SqlConsoleRunsOneStatementAndOffersCorrectionOfAFailedOne) {
  const std::string esempio = "Update Corsi set TipoRapporto='IN' WHERE IdAttivita=123456";
  const std::string inserisci =
      "INSERT INTO SubTotaliQP (CodVoceSpesa, CodSottoVoceSpesa, IdPostazione) "
      "VALUES ('C', 2, 'CONSOLE')";
  struct Caso {
    const char* nome;
    const char* rigaComando;
    std::vector<std::string> risposte;
    std::size_t domande;
    const char* eseguita;  // the IdPostazione inserted, "" none
    std::string ricordata;
  };
  const std::string sbagliata = "INSERT INTO Manca VALUES (1)";
  // The console asks only under DEBUG. The first prompt offers the example statement or the one
  // remembered, and an empty answer cancels. A failed statement is offered again for correction,
  // without the cancel hint. In the corrected case the remembered statement stays the first,
  // failed one, not the one that ran.
  const Caso casi[] = {
      {"not DEBUG", "", {}, 0, "", ""},
      {"cancelled", "DEBUG", {""}, 1, "", esempio},
      {"runs", "DEBUG", {inserisci}, 1, "CONSOLE", inserisci},
      {"corrected", "DEBUG", {sbagliata, inserisci}, 2, "CONSOLE", sbagliata},
      {"gives up", "DEBUG", {sbagliata, sbagliata, ""}, 3, "", sbagliata},
  };
  for (const Caso& c : casi) {
    // Emptied for each case, so a row can only come from this case's statement.
    esegui("DELETE FROM SubTotaliQP");
    stato().gRigaComando = c.rigaComando;
    stato().gUltimaSQLDebug.clear();
    rt.clearRecord();
    // Answers are consumed in order by the console's prompts.
    for (const std::string& r : c.risposte) rt.queueInput(r);
    ConsoleSQLDebug();
    ASSERT_EQ(rt.inputs.size(), c.domande) << c.nome;
    const auto postazioni = righe("SELECT IdPostazione FROM SubTotaliQP");
    EXPECT_EQ(postazioni.size(), std::string(c.eseguita).empty() ? 0u : 1u) << c.nome;
    EXPECT_EQ(stato().gUltimaSQLDebug, c.ricordata) << c.nome;
    // Outside DEBUG nothing was asked, so there are no prompts to inspect.
    if (c.domande == 0) continue;
    EXPECT_EQ(rt.inputs[0].title, "INCOLLARE QUI LA STRINGA SQL");
    EXPECT_EQ(rt.inputs[0].defaultValue, esempio);
    EXPECT_THAT(rt.inputs[0].prompt, HasSubstr("\r\nAltrmenti scegli annulla"));
    if (c.domande > 1) {
      EXPECT_EQ(rt.inputs[1].defaultValue, sbagliata) << c.nome;
      EXPECT_THAT(rt.inputs[1].prompt, Not(HasSubstr("annulla"))) << c.nome;
    }
  }

  // The statement typed last is offered at the next opening.
  rt.clearRecord();
  // After the last case, the failed statement from "gives up" is the default at the next opening.
  ConsoleSQLDebug();
  ASSERT_EQ(rt.inputs.size(), 1u);
  EXPECT_EQ(rt.inputs[0].defaultValue, sbagliata);
}

TEST_F(StampaReportTest, SalvaTestoSuFileWritesADatedFileAndSaysWhere) {
  // Both saves run in the same fixed second, so they build the same name: the base, then
  // dd-mm-yyyy-hh-mm-ss and ".txt", in ResocontiVD under the program folder.
  text::setClock([] { return *Date::fromParts(2004, 3, 5, 14, 7, 9); });
  SalvaTestoSuFile("ElencoPraticheDaSbloccare", "ResocontiVD", "prima",
                   "Contenente l'elenco delle pratiche da sbloccare.");
  SalvaTestoSuFile("ElencoPraticheDaSbloccare", "ResocontiVD", "Pratica 1\r\nPratica 2",
                   "Contenente l'elenco delle pratiche da sbloccare.");
  text::setClock({});
  const auto cartellaResoconti = cartella / "ResocontiVD";
  const auto file = cartellaResoconti / "ElencoPraticheDaSbloccare05-03-2004-14-07-09.txt";
  // The second list of the same second replaces the first.
  EXPECT_EQ(readBytes(file), "Pratica 1\r\nPratica 2\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cartellaResoconti),
                          std::filesystem::directory_iterator()),
            1);
  // Each save shows one message; the second names the folder, the file and the caller's
  // description.
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].text, "Nella cartella \r\n" + cartellaResoconti.string() +
                                     "\r\nE' stato creato il file \r\n"
                                     "ElencoPraticheDaSbloccare05-03-2004-14-07-09.txt\r\n"
                                     "Contenente l'elenco delle pratiche da sbloccare.");
  EXPECT_EQ(rt.messages[1].title, "Pratovel 2001");
}

TEST_F(StampaReportTest, FolderBrowserGoesThroughTheRunTime) {
  // One folder is queued. The first call returns it; the second finds none queued and returns ""
  // as a cancel. Both titles reach the run time.
  rt.queueFolder("/home/utente/export");
  EXPECT_EQ(SfogliaCartella("Scegli la cartella"), "/home/utente/export");
  EXPECT_EQ(SfogliaCartella("Scegli la cartella"), "");  // cancelled
  EXPECT_THAT(rt.folderRequests, ElementsAre("Scegli la cartella", "Scegli la cartella"));
}

class AiutoInLinea : public ProgrammaDiProva {
 protected:
  // The help file as shipped in the program's resource folder.
  static std::filesystem::path fileSpedito() {
    return cartellaRisorse("help") / "Quinterell.hlp";
  }
  // Finds the help window among the visible top-level widgets by its object name.
  static QTextBrowser* finestraAiuto() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "helpWindow" && w->isVisible()) return qobject_cast<QTextBrowser*>(w);
    return nullptr;
  }
};

TEST_F(AiutoInLinea, ShippedHelpHasATopicForEveryContextOfTheWindows) {
  const std::string pagina = readBytes(fileSpedito());
  // Each context number the windows use must have an anchor, followed by heading text and the end
  // of the h2.
  for (long argomento : {111L, 900L, 2823L, 3493L, 7654L, 7777L, 9999L, 15000L, 18700L, 20000L,
                         30000L, 30100L, 30200L, 30300L, 30400L, 30600L, 30700L, 30800L}) {
    const std::regex ancora("<a name=\"" + std::to_string(argomento) + "\"></a>[^<]+</h2>");
    EXPECT_TRUE(std::regex_search(pagina, ancora)) << argomento;
  }
}

TEST_F(AiutoInLinea, OpensOneWindowAtTheTopicOfTheContext) {
  std::filesystem::copy_file(fileSpedito(), cartella / "Quinterell.hlp");
  // The help path is the program folder string plus the file name, so that folder string must end
  // with its separator.
  stato().gFileAiuto = stato().gCartellaProgramma + "Quinterell.hlp";
  // A real Qt run time, so the window is actually created.
  forms::QtRunTime qt;
  forms::setRunTime(&qt);

  MostraAiuto(30200);
  QTextBrowser* finestra = finestraAiuto();
  ASSERT_NE(finestra, nullptr);
  EXPECT_EQ(finestra->windowTitle(), "Guida in linea di Vordan");
  EXPECT_EQ(finestra->source().fragment(), "30200");
  const int posizione = finestra->verticalScrollBar()->value();
  // Topic 30200 lies below the top, so the view has scrolled.
  EXPECT_GT(posizione, 0);

  MostraAiuto(900);  // the last topic: further down, in the same window
  // The same window is reused, moved to topic 900 and scrolled further down.
  EXPECT_EQ(finestraAiuto(), finestra);
  EXPECT_EQ(finestra->source().fragment(), "900");
  EXPECT_GT(finestra->verticalScrollBar()->value(), posizione);
  finestra->close();
  // Runs the pending deletes, so the closed window is gone before the check.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(finestraAiuto(), nullptr);
}

}  // namespace
}  // namespace vordan::testing
