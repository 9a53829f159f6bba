// The draft statements: one PDF per activity and partner with the rows and totals the
// fixture gives (worked out by hand), the criteria, the grouped route that leaves the chart
// of sub-items as it was, the empty statement, failures that stop the loop or are given up,
// and a statement long enough to need several pages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/stato_globale.h"
#include "reports/stampa_quote_parte.h"
#include "test_stampa_quote_prova.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using forms::Answer;
using forms::Buttons;
using forms::Icon;
using reports::EsitoStampa;
using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class StampaQuoteParte : public ConPraticaDiProva {
 protected:
  EsitoStampa stampa() { return reports::StampaBozza(connessione(), criteri, opzioni); }

  std::vector<std::string> filePdf() const {
    std::vector<std::string> nomi;
    for (const auto& f : fs::directory_iterator(pdf.path()))
      nomi.push_back(f.path().filename().string());
    std::sort(nomi.begin(), nomi.end());
    return nomi;
  }
  std::string testo(const std::string& nome) const { return testoPdf(pdf.path() / nome, true); }

  // A paid document of operator B/456, whose shares the tests file on this dossier's activities.
  void documentoDiAltroOperatore() {
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('B', 456, 'Ospite')");
    esegui(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
        " TipoGiustif, Descrizione, Data, NumFattura, Riferimento, DataQuietanza,"
        " ImportoTotaleEuro) VALUES ('B', 456, '000009', '9999', 1, 'Lezione ospite',"
        " '2008-02-01', 'F000009', 'Fornitore', '2008-03-01', 1000)");
  }

  std::vector<std::string> messaggi() const {
    std::vector<std::string> t;
    for (const auto& m : rt.messages) t.push_back(m.text);
    return t;
  }
};

TEST_F(StampaQuoteParte, OnePdfPerActivityAndPartnerWithItsRowsAndTotals) {
  ASSERT_EQ(stampa(), EsitoStampa::Stampata);
  EXPECT_THAT(filePdf(),
              ElementsAre("StampaQP_Pieno_501_PRTNR01.pdf", "StampaQP_Pieno_501_SenzaPartner.pdf",
                          "StampaQP_Pieno_502_SenzaPartner.pdf"));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Stampa effettuata.");
  EXPECT_EQ(rt.messages[0].title, "Stampa Quote Parte");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);

  const std::string senza = testo("StampaQP_Pieno_501_SenzaPartner.pdf");
  for (const char* atteso : {"BOZZA",
                             "Direttiva 60 - anno di gestione 2008 - Pratica n. 12/2008 - "
                             "Determina n. D12 del 01/02/2008",
                             "Anno formativo 2008/2009", "Attività 501 - 7 - 2008 - 1 - Saldatura",
                             "Partner: nessuno", "Stampa di tutte le quote parte dichiarate"})
    EXPECT_THAT(senza, HasSubstr(atteso));
  // The rows by item, sub-item and share (item e belongs to the CIF pool, without partner).
  const std::vector<std::string> ordine = {"000001", "000003", "000002", "000005", "000000"};
  std::size_t dove = 0;
  for (const std::string& r : ordine) {
    const std::size_t trovata = senza.find(r, dove);
    ASSERT_NE(trovata, std::string::npos) << r;
    dove = trovata;
  }
  EXPECT_THAT(senza, ContainsRegex("a Docenza - 1 Docenti interni"));
  EXPECT_THAT(
      senza,
      ContainsRegex(
          "000001 +Fattura +F000001 +01/02/2008 +Aula +Fornitore +05/03/2008 +1.000,00 +300,00"));
  EXPECT_THAT(senza, ContainsRegex("000003 +Nota di credito +F000003 +01/02/2008 +Storno aula "
                                   "+Fornitore +01/04/2008 +1.000,00 +50,00"));
  EXPECT_THAT(senza, ContainsRegex("b Materiali - 1 Dispense"));
  EXPECT_THAT(senza, ContainsRegex("e Costi indiretti - 31 CIF"));
  // a: 300 - 50 (credit note); b: 100 + 25,50; e: 40.
  EXPECT_THAT(senza, ContainsRegex("a Docenza +2 +250,00"));
  EXPECT_THAT(senza, ContainsRegex("b Materiali +2 +125,50"));
  EXPECT_THAT(senza, ContainsRegex("Totale attività +5 +415,50"));
  EXPECT_THAT(senza, Not(HasSubstr("000004")));

  const std::string partner = testo("StampaQP_Pieno_501_PRTNR01.pdf");
  EXPECT_THAT(partner, HasSubstr("Partner: Partner Uno (codice fiscale PRTNR01)"));
  EXPECT_THAT(partner, ContainsRegex("Totale attività +1 +200,00"));
  EXPECT_THAT(testo("StampaQP_Pieno_502_SenzaPartner.pdf"),
              ContainsRegex("Totale attività +1 +150,00"));
  // The documents without a partner were given an empty one; dossier 13/2008 is not printed.
  EXPECT_EQ(righe("SELECT count(*) FROM ElencoGiustif WHERE PartnerCodFiscale IS NULL")[0][0], "0");
}

// Quotes and markup in a description are text on the statement, not layout.
TEST_F(StampaQuoteParte, DescriptionsWithQuotesAndMarkupArePrintedAsText) {
  ASSERT_EQ(stampa(), EsitoStampa::Stampata);
  const std::string senza = testoPdf(pdf.path() / "StampaQP_Pieno_501_SenzaPartner.pdf", true);
  EXPECT_THAT(senza, ContainsRegex("000005 +Altro +F000005 +01/02/2008 +<b>Corso \"A\" & 'B'</b> "));
}

TEST_F(StampaQuoteParte, CriteriaChooseTheStatements) {
  struct Caso {
    std::string corso;
    bool tutte;
    std::vector<std::string> file;
    std::string totale501;  // of the statement without partner of 501, "" when not printed
  };
  const Caso casi[] = {
      // Paid only: the unpaid b share of 000002 is left out.
      {reports::TutteLeAttivita,
       false,
       {"StampaQP_Pieno_501_PRTNR01.pdf", "StampaQP_Pieno_501_SenzaPartner.pdf",
        "StampaQP_Pieno_502_SenzaPartner.pdf"},
       "315,50"},
      {"502", true, {"StampaQP_Pieno_502_SenzaPartner.pdf"}, ""},
      // Nothing chosen yet: every activity.
      {"",
       true,
       {"StampaQP_Pieno_501_PRTNR01.pdf", "StampaQP_Pieno_501_SenzaPartner.pdf",
        "StampaQP_Pieno_502_SenzaPartner.pdf"},
       "415,50"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.corso + (c.tutte ? " tutte" : " quietanzate"));
    for (const auto& f : fs::directory_iterator(pdf.path())) fs::remove(f.path());
    criteri.corsoScelto = c.corso;
    criteri.tutte = c.tutte;
    ASSERT_EQ(stampa(), EsitoStampa::Stampata);
    EXPECT_EQ(filePdf(), c.file);
    if (!c.totale501.empty()) {
      EXPECT_THAT(testo("StampaQP_Pieno_501_SenzaPartner.pdf"),
                  ContainsRegex("Totale attività +[0-9]+ +" + c.totale501));
    }
  }
}

// A share of activity 501 filed under another operator: the preview (the dossier's
// columns) leaves it out, the statement of its activity and partner takes it.
TEST_F(StampaQuoteParte, StatementTakesEveryShareOfItsActivity) {
  documentoDiAltroOperatore();
  esegui(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro) VALUES ('B', 456,"
      " '000009', '9999', 501, 'a', 1, 75)");
  for (bool tutte : {true, false}) {
    SCOPED_TRACE(tutte ? "tutte" : "quietanzate");
    criteri.tutte = tutte;
    EXPECT_EQ(reports::ContaAnteprima(connessione(), criteri), tutte ? 7 : 6);
    ASSERT_EQ(stampa(), EsitoStampa::Stampata);
    const std::string senza = testo("StampaQP_Pieno_501_SenzaPartner.pdf");
    EXPECT_THAT(senza, HasSubstr("Lezione ospite"));
    // 415,50 (315,50 paid only) + 75
    EXPECT_THAT(senza, ContainsRegex(tutte ? "Totale attività +6 +490,50"
                                           : "Totale attività +5 +390,50"));
    EXPECT_THAT(testo("StampaQP_Pieno_501_PRTNR01.pdf"), Not(HasSubstr("Lezione ospite")));
  }
}

// Another operator's shares alone do not choose an activity: 504 has only such a share,
// and 505 (paid only) has its own share unpaid beside another operator's paid one.
TEST_F(StampaQuoteParte, SharesOfAnotherOperatorAloneChooseNoActivity) {
  corso(504, "12/2008", "Tornitura");
  corso(505, "12/2008", "Fresatura");
  quota("000002", "9999", 505, "a", 1, 60);
  documentoDiAltroOperatore();
  esegui(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro) VALUES ('B', 456,"
      " '000009', '9999', 504, 'a', 1, 75), ('B', 456, '000009', '9999', 505, 'a', 2, 80)");
  const auto statement = [this](bool tutte) {
    criteri.tutte = tutte;
    std::vector<std::string> chiavi;
    for (const auto& [chiave, quote] : reports::LeggiQuoteStampa(connessione(), criteri, false).gruppi)
      chiavi.push_back(std::to_string(chiave.first) + "/" + chiave.second + ":" +
                       std::to_string(quote.size()));
    return chiavi;
  };
  EXPECT_THAT(statement(true), ElementsAre("501/:5", "501/PRTNR01:1", "502/:1", "505/:2"));
  EXPECT_THAT(statement(false), ElementsAre("501/:4", "501/PRTNR01:1", "502/:1"));
}

TEST_F(StampaQuoteParte, GroupedPrintLeavesTheChartExactlyAsItWas) {
  raggruppaSottoVoci();
  const std::string prima = tabella("SottoVociSpesa");
  ASSERT_EQ(stampa(), EsitoStampa::Stampata);
  EXPECT_EQ(tabella("SottoVociSpesa"), prima);
  EXPECT_THAT(filePdf(), ElementsAre("StampaQP_PienoAssoc_501_PRTNR01.pdf",
                                     "StampaQP_PienoAssoc_501_SenzaPartner.pdf",
                                     "StampaQP_PienoAssoc_502_SenzaPartner.pdf"));
  const std::string senza = testo("StampaQP_PienoAssoc_501_SenzaPartner.pdf");
  EXPECT_THAT(senza, HasSubstr("per macrovoce"));
  // a/1 under m: 300 - 50; the CIF share under l; b/1 without macro-item under "".
  EXPECT_THAT(senza, ContainsRegex("m Personale +2 +250,00"));
  EXPECT_THAT(senza, ContainsRegex("l Indiretti raggruppati +1 +40,00"));
  EXPECT_THAT(senza, ContainsRegex("Totale attività +5 +415,50"));

  // A failing print puts the chart back too.
  fs::remove_all(pdf.path());
  ASSERT_EQ(stampa(), EsitoStampa::NonRiuscita);
  EXPECT_EQ(tabella("SottoVociSpesa"), prima);
}

TEST_F(StampaQuoteParte, EmptySelectionAsksAndPrintsTheEmptyStatementOnlyOnYes) {
  esegui("UPDATE ElencoGiustif SET DataQuietanza = NULL");
  criteri.tutte = false;
  for (bool raggruppato : {false, true}) {
    SCOPED_TRACE(raggruppato ? "raggruppato" : "semplice");
    if (raggruppato) raggruppaSottoVoci();
    const std::string prima = tabella("SottoVociSpesa");
    rt.messages.clear();
    rt.queueAnswer(Answer::No);
    EXPECT_EQ(stampa(), EsitoStampa::NonStampata);
    EXPECT_TRUE(filePdf().empty());
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, "Nessuna quota parte trovata. Stampare comunque ?");
    EXPECT_EQ(rt.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(tabella("SottoVociSpesa"), prima);

    rt.messages.clear();
    rt.queueAnswer(Answer::Yes);
    EXPECT_EQ(stampa(), EsitoStampa::Stampata);
    EXPECT_THAT(filePdf(), ElementsAre("StampaQP_Vuoto.pdf"));
    EXPECT_THAT(messaggi(), ElementsAre("Nessuna quota parte trovata. Stampare comunque ?",
                                        "Stampa effettuata."));
    EXPECT_THAT(testo("StampaQP_Vuoto.pdf"), HasSubstr("Nessuna quota parte trovata."));
    EXPECT_EQ(tabella("SottoVociSpesa"), prima);
    fs::remove(pdf.path() / "StampaQP_Vuoto.pdf");
  }
}

// The second of three statements (501 without partner, 501 with "Partner Uno", 502) cannot
// be written: the first stays printed, the third is not tried, and the user is told.
TEST_F(StampaQuoteParte, FailureStopsAtItsStatement) {
  fs::create_directory(pdf.path() / "StampaQP_Pieno_501_PRTNR01.pdf");
  EXPECT_EQ(stampa(), EsitoStampa::NonRiuscita);
  EXPECT_TRUE(fs::is_regular_file(pdf.path() / "StampaQP_Pieno_501_SenzaPartner.pdf"));
  EXPECT_FALSE(fs::exists(pdf.path() / "StampaQP_Pieno_502_SenzaPartner.pdf"));
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_THAT(rt.messages[0].text, HasSubstr("StampaQP_Pieno_501_PRTNR01.pdf"));
  EXPECT_EQ(rt.messages[1].text, "La stampa non è avvenuta correttamente, riprovare.");
  EXPECT_EQ(rt.messages[1].icon, Icon::Critical);
  EXPECT_FALSE(stato().gStampaRiuscita);
}

// The selection formula of each statement, for both routes and both kinds of shares; a
// quote in the partner's code is doubled, so the formula stays whole and the print runs.
TEST_F(StampaQuoteParte, SelectionFormulaOfEachStatement) {
  struct Caso {
    bool raggruppato;
    bool tutte;
    const char* partner;
    const char* formula;
  };
  const Caso casi[] = {
      {false, true, "PRTNR01",
       "{QryRiepilogo.IdAttivita} = 501 AND {QryRiepilogo.PartnerCodFiscale} = 'PRTNR01'"},
      {false, false, "",
       "{QryRiepilogo.IdAttivita} = 501 AND NOT IsNull({QryRiepilogo.DataQuietanza})"
       " AND {QryRiepilogo.PartnerCodFiscale} = ''"},
      {true, true, "PRTNR01",
       "{QryRiepilogo.IdAttivita} = 501  and {QryRiepilogo.PartnerCodFiscale} = 'PRTNR01'"},
      {true, false, "D'ORO",
       "{QryRiepilogo.IdAttivita} = 501  and {QryRiepilogo.PartnerCodFiscale} = 'D''ORO'"
       " AND NOT IsNull({QryRiepilogoAssoc.DataQuietanza})"},
  };
  for (const Caso& c : casi) {
    criteri.tutte = c.tutte;
    reports::GruppoStampa gruppo;
    gruppo.idAttivita = 501;
    gruppo.partnerCodFiscale = c.partner;
    EXPECT_EQ(reports::FormulaStatement(criteri, gruppo, c.raggruppato), c.formula);
  }

  criteri.tutte = true;
  esegui("UPDATE ElencoGiustif SET PartnerCodFiscale = 'D''ORO' WHERE PartnerCodFiscale = 'PRTNR01'");
  EXPECT_EQ(stampa(), EsitoStampa::Stampata) << rt.messages.front().text;
  EXPECT_TRUE(fs::exists(pdf.path() / "StampaQP_Pieno_501_DORO.pdf"));
}

// A template that is missing stays missing: under "DEBUG" the user may try again, and
// Cancel gives up for good; the data are as they were.
TEST_F(StampaQuoteParte, MissingTemplateIsGivenUpWithCancel) {
  stato().gRigaComando = "DEBUG";
  raggruppaSottoVoci();
  // The installed layout: the program folder's own reports folder, here without templates.
  fs::create_directory(cartella.path() / "reports");
  esegui(
      "UPDATE ElencoGiustif SET PartnerCodFiscale = '', PartnerDenom = ''"
      " WHERE PartnerCodFiscale IS NULL");
  const std::string prima =
      tabella("SottoVociSpesa") + tabella("GiustifCorsi") + tabella("ElencoGiustif");
  int errori = 0;
  rt.onMessage = [&](const forms::RecordedMessage& m) {
    if (m.buttons != Buttons::RetryCancel) return;
    EXPECT_THAT(m.text, HasSubstr("Modello di stampa non trovato"));
    EXPECT_THAT(m.text, HasSubstr("StampaQP_PienoAssoc"));
    rt.queueAnswer(++errori < 3 ? Answer::Retry : Answer::Cancel);
  };
  EXPECT_EQ(stampa(), EsitoStampa::NonRiuscita);
  EXPECT_EQ(errori, 3);
  EXPECT_EQ(rt.messages.back().text, "La stampa non è avvenuta correttamente, riprovare.");
  EXPECT_TRUE(filePdf().empty());
  EXPECT_EQ(tabella("SottoVociSpesa") + tabella("GiustifCorsi") + tabella("ElencoGiustif"), prima);
}

TEST_F(StampaQuoteParte, TwoHundredSharesMakeSeveralPages) {
  // Some fifty rows fill a page: two hundred shares need four pages at least, and the
  // case stays light enough for the sanitizer tree.
  constexpr int kQuote = 200;
  {
    db::Transaction riempimento(connessione());
    for (int i = 0; i < kQuote; ++i) {
      char progr[16];
      std::snprintf(progr, sizeof progr, "%06d", 100000 + i);
      documento(progr, "9999", 1, "Ora di docenza " + std::to_string(i), "2008-07-01", "", "");
    }
    riempimento.commit();
  }
  esegui(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro)"
      " SELECT 'A', 123, ProgrGiustificativo, '9999', 502, 'a', 1, 1.5 FROM ElencoGiustif"
      " WHERE ProgrGiustificativo >= '100000'");
  criteri.corsoScelto = "502";
  ASSERT_EQ(stampa(), EsitoStampa::Stampata);
  const fs::path file = pdf.path() / "StampaQP_Pieno_502_SenzaPartner.pdf";
  EXPECT_GE(paginePdf(file), 4);
  // 150 + 200 x 1,50; no share is lost at a page break.
  const std::string testo = testoPdf(file, true);
  EXPECT_THAT(testo, ContainsRegex("Totale attività +201 +450,00"));
  for (int i = 0; i < kQuote; ++i) EXPECT_THAT(testo, HasSubstr(std::to_string(100000 + i)));
}

TEST_F(StampaQuoteParte, PreviewRowsAndActivityList) {
  EXPECT_THAT(reports::ElencoAttivita(connessione(), criteri),
              ElementsAre("501 - 7 - 2008 - 1 - Saldatura", "502 - 7 - 2008 - 1 - Contabilità"));
  EXPECT_EQ(reports::SelettoreAttivita("501 - 7 - 2008 - 1 - Saldatura"), "501");
  EXPECT_EQ(reports::SelettoreAttivita("1234567 - 7 - 2008 - 1 - X"), "1234567");
  EXPECT_EQ(reports::SelettoreAttivita("Tutte le attività"), reports::TutteLeAttivita);

  const auto tutte = reports::LeggiAnteprima(connessione(), criteri);
  EXPECT_EQ(tutte.size(), 7u);
  EXPECT_EQ(tutte.front().size(), reports::ColonneAnteprima().size());
  criteri.tutte = false;
  EXPECT_EQ(reports::ContaAnteprima(connessione(), criteri), 6);
  criteri.corsoScelto = "502";
  EXPECT_EQ(reports::ContaAnteprima(connessione(), criteri), 1);
}

}  // namespace
}  // namespace vordan::testing
