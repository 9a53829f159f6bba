// The income-statement summary: the gate of its command, the sums per macro-item (credit
// notes subtracted, unassociated sub-items left out), the paid totals, the five parameters
// in the Italian form, and the print with its confirmation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "reports/riepilogo_conto_economico.h"
#include "test_stampa_quote_prova.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using forms::Answer;
using reports::DossierRiepilogo;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

class RiepilogoContoEconomico : public ConPraticaDiProva {
 protected:
  void SetUp() override {
    ConPraticaDiProva::SetUp();
    raggruppaSottoVoci();
    // A credit note on a macro-item that has no other share.
    esegui("INSERT INTO VociSpesa (CodVoceSpesa, Descrizione) VALUES ('n', 'Trasferte')");
    esegui(
        "INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione, AssocVoceSpesa)"
        " VALUES ('c', 1, 'Viaggi', 'n')");
    quota("000003", "9999", 501, "c", 1, 10);
    dossier = {"12/2008", 60, "2008", "abcde"};
  }
  static std::string riepilogo() {
    std::string t;
    for (const auto& r : righe("SELECT NumPratica, CodDiret, AnnGest, AssocVoceSpesa, Descrizione,"
                               " SommaQQPP, SommaQQPPric FROM StampaContoEconomicoC ORDER BY 4"))
      t += r[0] + " " + r[1] + " " + r[2] + " " + r[3] + " " + r[4] + ": " + r[5] + " / " + r[6] +
           "\n";
    return t;
  }
  DossierRiepilogo dossier;
};

TEST_F(RiepilogoContoEconomico, CommandIsShownForGroupingDirectivesAndTheMnopqFamily) {
  struct Caso {
    const char* assocMacrovoci;  // nullptr: no row for the directive and year
    const char* famiglia;
    bool visibile;
  };
  const Caso casi[] = {{"N", "abcde", false},
                       {"N", "mnopq", true},
                       {"S", "abcde", true},
                       {nullptr, "abcde", false},
                       {nullptr, "mnopq", true}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.assocMacrovoci ? c.assocMacrovoci : "-") + " " + c.famiglia);
    esegui("DELETE FROM Direttiva");
    if (c.assocMacrovoci)
      esegui("INSERT INTO Direttiva (CodDiret, AnnGest, AssocMacrovoci) VALUES (60, '2008', ?1)",
             {c.assocMacrovoci});
    dossier.gruppoVociSpesa = c.famiglia;
    EXPECT_EQ(reports::ContoEconomicoAbilitato(connessione(), dossier), c.visibile);
  }
}

// By hand from the fixture: macro-item m holds a/1 and a/2 (300 + 200 + 150, paid or not)
// less the 50 credit note; l the CIF share; b/1 has no macro-item and is left out; the
// credit note on n has no row to reduce. The "mnopq" family sums by the items themselves.
TEST_F(RiepilogoContoEconomico, SumsPerMacroItemLessCreditNotes) {
  reports::CaricaTotaliSpeseRiepilogoC(connessione(), dossier);
  EXPECT_EQ(riepilogo(),
            "12/2008 60 2008 l Indiretti raggruppati: 40 / 30\n"
            "12/2008 60 2008 m Personale: 600 / 0\n");
  reports::CaricaTotaliSpeseRiepilogoC_mnopq(connessione(), dossier);
  EXPECT_EQ(riepilogo(),
            "12/2008 60 2008 a Docenza: 600 / 0\n"
            "12/2008 60 2008 b Materiali: 125.5 / 0\n"
            "12/2008 60 2008 e Costi indiretti: 40 / 30\n");
}

// Only paid documents: a 300 + 200 + 150 and b 25,50 (000002 is unpaid) less the 50 credit
// note; the indirect costs are the CIF share.
TEST_F(RiepilogoContoEconomico, PaidTotalsAndTheirParameters) {
  const double diretti = reports::CalcolaTotaleCostiSpeso(connessione(), dossier, "N");
  const double indiretti = reports::CalcolaTotaleCostiIndiretti(connessione(), dossier);
  EXPECT_DOUBLE_EQ(diretti, 625.5);
  EXPECT_DOUBLE_EQ(indiretti, 40);
  EXPECT_THAT(
      reports::ParametriRiepilogoC(diretti, indiretti),
      ElementsAre(Pair("TipoStampa", "BOZZA-Vordan"), Pair("TotaleRicavi18", "(vedere preventivo)"),
                  Pair("TotaleCostiSpeso", "625,50 euro"),
                  Pair("TotaleCostiIndiretti", "40,00 euro"),
                  Pair("TotaleCostiProgetto", "665,50 euro")));
  EXPECT_EQ(reports::ImportoRiepilogo(1234.5), "1.234,50 euro");
  EXPECT_EQ(reports::ImportoRiepilogo(1234567.891), "1.234.567,89 euro");
  EXPECT_EQ(reports::ImportoRiepilogo(0), "0,00 euro");

  // A dossier without activities, a directive without items of the flag: 0, and no message.
  EXPECT_DOUBLE_EQ(
      reports::CalcolaTotaleCostiSpeso(connessione(), {"99/2008", 60, "2008", ""}, "N"), 0);
  EXPECT_DOUBLE_EQ(
      reports::CalcolaTotaleCostiSpeso(connessione(), {"12/2008", 61, "2008", ""}, "S"), 0);
  EXPECT_TRUE(rt.messages.empty());
}

// A sum that fails every time: its message, then 0; under "DEBUG" Retry tries again and Cancel
// gives up, so the user is never held in a loop.
TEST_F(RiepilogoContoEconomico, FailingSumIsReportedAndGivenUpWithCancel) {
  esegui("ALTER TABLE VociSpesaDirettiva RENAME TO VociSpesaDirettivaAltrove");
  EXPECT_DOUBLE_EQ(reports::CalcolaTotaleCostiSpeso(connessione(), dossier, "N"), 0);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_THAT(rt.messages[0].text, ::testing::ContainsRegex("^[0-9]+ - .*VociSpesaDirettiva"));

  stato().gRigaComando = "DEBUG";
  rt.messages.clear();
  rt.queueAnswer(Answer::Retry);
  rt.queueAnswer(Answer::Cancel);
  EXPECT_DOUBLE_EQ(reports::CalcolaTotaleCostiSpeso(connessione(), dossier, "N"), 0);
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].buttons, forms::Buttons::RetryCancel);
}

TEST_F(RiepilogoContoEconomico, PrintAfterConfirmationOnly) {
  rt.queueAnswer(Answer::No);
  EXPECT_FALSE(reports::ConfermaStampaContoEconomico(connessione(), dossier, opzioni));
  EXPECT_FALSE(fs::exists(pdf.path() / "StampaSez5C_RiepilogoC.pdf"));
  EXPECT_TRUE(righe("SELECT name FROM sqlite_master WHERE name = 'StampaContoEconomicoC'").empty());
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Conferma stampa.");
  EXPECT_THAT(rt.messages[0].text, HasSubstr("modalità BOZZA del conto economico.\r\nVerranno"));

  rt.messages.clear();
  EXPECT_TRUE(reports::ConfermaStampaContoEconomico(connessione(), dossier, opzioni));
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].text, "Stampa effettuata.");
  const std::string testo = testoPdf(pdf.path() / "StampaSez5C_RiepilogoC.pdf", true);
  EXPECT_THAT(testo, HasSubstr("BOZZA-Vordan"));
  EXPECT_THAT(testo, ::testing::ContainsRegex("12/2008 +60 +2008 +m +Personale +600,00 +0,00"));
  EXPECT_THAT(testo,
              ::testing::ContainsRegex("12/2008 +60 +2008 +l +Indiretti raggruppati +40,00 +30,00"));
  EXPECT_THAT(testo, ::testing::ContainsRegex("Totale ricavi +\\(vedere preventivo\\)"));
  EXPECT_THAT(testo, ::testing::ContainsRegex("Totale costi diretti quietanzati +625,50 euro"));
  EXPECT_THAT(testo, ::testing::ContainsRegex("Totale costi indiretti quietanzati +40,00 euro"));
  EXPECT_THAT(testo, ::testing::ContainsRegex("Totale costi del progetto +665,50 euro"));
  EXPECT_EQ(stato().gParametriReport.size(), 5u);

  // The family "mnopq" prints the sums per item.
  dossier.gruppoVociSpesa = "mnopq";
  EXPECT_TRUE(reports::StampaContoEconomicoBozza(connessione(), dossier, opzioni));
  EXPECT_THAT(testoPdf(pdf.path() / "StampaSez5C_RiepilogoC.pdf", true),
              ::testing::ContainsRegex("12/2008 +60 +2008 +b +Materiali +125,50 +0,00"));
}

}  // namespace
}  // namespace vordan::testing

namespace vordan::testing {
namespace {

using Uscita = report::RecordedReport::Destination;

// The program's own destination: the statements go to the printer, under "DEBUG" too; the
// summary goes to a preview window under "DEBUG".
TEST_F(RiepilogoContoEconomico, StatementsGoToThePrinterAndTheSummaryToAPreviewUnderDebug) {
  stato().gRigaComando = "DEBUG";
  opzioni.destinazione = DestinazioneStampa::Automatica;
  criteri.corsoScelto = "502";
  rt.queueAnswer(Answer::OK);  // the developer's note before the statements
  ASSERT_EQ(reports::StampaBozza(connessione(), criteri, opzioni), reports::EsitoStampa::Stampata);
  ASSERT_EQ(uscita.reports.size(), 1u);
  EXPECT_EQ(uscita.reports[0].destination, Uscita::Printer);
  EXPECT_THAT(uscita.reports[0].report.html, HasSubstr("Contabilit"));

  ASSERT_TRUE(reports::StampaContoEconomicoBozza(connessione(), dossier, opzioni));
  ASSERT_EQ(uscita.reports.size(), 2u);
  EXPECT_EQ(uscita.reports[1].destination, Uscita::Preview);
  EXPECT_EQ(uscita.reports[1].report.title, "StampaSez5C_RiepilogoC");
}

// Every statement and the summary carry a file name of their own for the print dialog:
// the dossier (its "/" made "-"), the activity and the partner tell them apart.
TEST_F(RiepilogoContoEconomico, EachStatementAndTheSummaryProposeAFileOfTheirOwn) {
  opzioni.destinazione = DestinazioneStampa::Automatica;
  ASSERT_EQ(reports::StampaBozza(connessione(), criteri, opzioni), reports::EsitoStampa::Stampata);
  ASSERT_TRUE(reports::StampaContoEconomicoBozza(connessione(), dossier, opzioni));
  std::vector<std::string> nomi;
  for (const auto& r : uscita.reports) nomi.push_back(r.report.fileName);
  EXPECT_THAT(nomi, ::testing::UnorderedElementsAre(
                        "Quote Parte 12-2008 attività 501.pdf",
                        "Quote Parte 12-2008 attività 501 partner PRTNR01.pdf",
                        "Quote Parte 12-2008 attività 502.pdf", "Riepilogo 12-2008.pdf"));
}

}  // namespace
}  // namespace vordan::testing
