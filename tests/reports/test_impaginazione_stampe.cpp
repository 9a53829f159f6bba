// Every template of the statements and of the summary laid out on its PDF page, read back
// word by word as a reader would: a long description, a long supplier, a long invoice
// number and amounts in the millions, and still no date, code or amount broken across two
// lines or cut off at the page's edge.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parole_pdf.h"
#include "reports/riepilogo_conto_economico.h"
#include "reports/stampa_quote_parte.h"
#include "test_stampa_quote_prova.h"

namespace vordan::testing {
namespace {

using reports::EsitoStampa;
using ::testing::IsEmpty;

class ImpaginazioneStampe : public ConPraticaDiProva {
 protected:
  void SetUp() override {
    ConPraticaDiProva::SetUp();
    documento("000009", "9999", 1,
              "Affitto della sede amministrativa per il primo trimestre, riscaldamento e "
              "pulizie comprese",
              "2008-03-31", "", "");
    esegui(
        "UPDATE ElencoGiustif SET ImportoTotaleEuro = 1234567.89, NumFattura = 'FT-2008/000009',"
        " Riferimento = 'Immobiliare Crodalte S.r.l. di Orzena e Castrena'"
        " WHERE ProgrGiustificativo = '000009'");
    quota("000009", "9999", 501, "a", 1, 123456.78);
  }
};

// Written by hand from the fixture: activity 501 without partner holds 415,50 and the new
// share of 123.456,78 (item a: 250,00 + 123.456,78).
const std::vector<std::string> kQuote501 = {
    "000009",       "FT-2008/000009", "01/02/2008", "31/03/2008", "1.234.567,89",
    "123.456,78",   "123.706,78",     "123.872,28", "000003",     "F000003",
    "12/2008",      "2008/2009"};

TEST_F(ImpaginazioneStampe, StatementsPlainGroupedAndEmpty) {
  ASSERT_EQ(reports::StampaBozza(connessione(), criteri, opzioni), EsitoStampa::Stampata);
  EXPECT_THAT(paroleSpezzateOTagliate(pdf.path() / "StampaQP_Pieno_501_SenzaPartner.pdf",
                                      kQuote501),
              IsEmpty());

  raggruppaSottoVoci();
  ASSERT_EQ(reports::StampaBozza(connessione(), criteri, opzioni), EsitoStampa::Stampata);
  // Grouped: item a under m, so the same shares and the same totals.
  EXPECT_THAT(paroleSpezzateOTagliate(pdf.path() / "StampaQP_PienoAssoc_501_SenzaPartner.pdf",
                                      kQuote501),
              IsEmpty());

  criteri.corsoScelto = "999";
  rt.queueAnswer(forms::Answer::Yes);
  ASSERT_EQ(reports::StampaBozza(connessione(), criteri, opzioni), EsitoStampa::Stampata);
  EXPECT_THAT(paroleSpezzateOTagliate(pdf.path() / "StampaQP_Vuoto.pdf",
                                      {"12/2008", "D12", "01/02/2008", "2008/2009", "0,00"}),
              IsEmpty());
}

// The summary of the grouped chart: m holds a/1 and a/2 (300 - 50 + 200 + 123.456,78 + 150
// of activity 502), l the CIF share; the paid direct costs 625,50 + 123.456,78.
TEST_F(ImpaginazioneStampe, IncomeStatementSummary) {
  raggruppaSottoVoci();
  const reports::DossierRiepilogo dossier{"12/2008", 60, "2008", ""};
  ASSERT_TRUE(reports::StampaContoEconomicoBozza(connessione(), dossier, opzioni));
  EXPECT_THAT(paroleSpezzateOTagliate(pdf.path() / "StampaSez5C_RiepilogoC.pdf",
                                      {"12/2008", "124.056,78", "40,00", "30,00", "124.082,28",
                                       "124.122,28", "BOZZA-Vordan"}),
              IsEmpty());
}

}  // namespace
}  // namespace vordan::testing
