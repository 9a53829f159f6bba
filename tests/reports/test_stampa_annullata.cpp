// A print the user cancels at the print dialog ends the whole run quietly: the statements
// after it are not tried and no failure is told, plain, grouped, empty or summary; the next
// run prints as ever.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/riepilogo_conto_economico.h"
#include "reports/stampa_quote_parte.h"
#include "test_stampa_quote_prova.h"

namespace vordan::testing {
namespace {

using reports::EsitoStampa;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StampaAnnullata : public ConPraticaDiProva {
 protected:
  void SetUp() override {
    ConPraticaDiProva::SetUp();
    opzioni.destinazione = DestinazioneStampa::Stampante;
  }
  EsitoStampa stampa() { return reports::StampaBozza(connessione(), criteri, opzioni); }
  std::vector<std::string> testiMostrati() const {
    std::vector<std::string> t;
    for (const auto& m : rt.messages) t.push_back(m.text);
    return t;
  }
};

// The fixture's dossier has three statements (501 without partner, 501 with "Partner Uno",
// 502): every one of them would be cancelled, and only the first is tried.
TEST_F(StampaAnnullata, CancelEndsTheStatementsRunWithoutAMessage) {
  for (bool raggruppato : {false, true}) {
    SCOPED_TRACE(raggruppato ? "raggruppato" : "semplice");
    if (raggruppato) raggruppaSottoVoci();
    const std::string grafico = tabella("SottoVociSpesa");
    rt.clearRecord();
    uscita.cancelled = 0;
    uscita.cancelledPrints = 3;
    EXPECT_EQ(stampa(), EsitoStampa::Annullata);
    EXPECT_EQ(uscita.cancelled, 1);
    EXPECT_TRUE(uscita.reports.empty());
    EXPECT_THAT(testiMostrati(), IsEmpty());
    EXPECT_EQ(tabella("SottoVociSpesa"), grafico);
  }
  uscita.cancelledPrints = 0;
  rt.clearRecord();
  EXPECT_EQ(stampa(), EsitoStampa::Stampata);
  EXPECT_EQ(uscita.reports.size(), 3u);
  EXPECT_THAT(testiMostrati(), ElementsAre("Stampa effettuata."));
}

TEST_F(StampaAnnullata, CancelOfTheEmptyStatementAndOfTheSummaryTellsNothing) {
  criteri.corsoScelto = "999";
  rt.queueAnswer(forms::Answer::Yes);
  uscita.cancelledPrints = 1;
  EXPECT_EQ(stampa(), EsitoStampa::Annullata);
  EXPECT_THAT(testiMostrati(), ElementsAre("Nessuna quota parte trovata. Stampare comunque ?"));

  rt.clearRecord();
  uscita.cancelledPrints = 1;
  const reports::DossierRiepilogo dossier{"12/2008", 60, "2008", ""};
  EXPECT_FALSE(reports::StampaContoEconomicoBozza(connessione(), dossier, opzioni));
  EXPECT_THAT(testiMostrati(), IsEmpty());
  EXPECT_EQ(uscita.cancelled, 2);
  EXPECT_TRUE(uscita.reports.empty());
}

}  // namespace
}  // namespace vordan::testing
