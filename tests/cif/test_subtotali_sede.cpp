// The head-office subtotals and the yearly total: each workstation's own rows, credit
// notes subtracted, and the total of the year counted once whatever other workstations
// keep in the subtotal table.
#include <gtest/gtest.h>

#include <string>

#include "cif/subtotali_sede.h"
#include "quote_sede_prova.h"

namespace vordan::cif {
namespace {

class SubTotaliSedeTest : public testing::QuoteSedeProva {
 protected:
  void SetUp() override {
    QuoteSedeProva::SetUp();
    documento("000001", 0);
    documento("000002", 0);
    notaDiCredito("000003", 0, "F1");
    notaDiCredito("000004", 0, "F1");
    quotaSede("000001", 100);           // q/5
    quotaSede("000002", 50.5);          // q/5
    quotaSede("000003", 20.25);         // credit note on q/5
    quotaSede("000004", 5, "e", 5);     // credit note alone on e/5
    quotaSede("000001", 7, "e", 31, "2011");
  }
  static std::string righeDi(const std::string& postazione) {
    std::string s;
    for (const auto& r : righe("SELECT CodVoceSpesa, CodSottoVoceSpesa, SubTotaleQP,"
                               " SubTotaleQPEuro, TotaleAnnualita FROM SubTotaliQP"
                               " WHERE IdPostazione = '" + postazione +
                               "' ORDER BY CodVoceSpesa, CodSottoVoceSpesa"))
      s += r[0] + "/" + r[1] + " " + r[2] + " " + r[3] + " " + r[4] + ";";
    return s;
  }
};

TEST_F(SubTotaliSedeTest, CreditNotesAreSubtractedAndALoneCreditNoteMakesNoRow) {
  RicalcolaSubTotaliQP(connessione(), "2010", "PC1");
  // Lire: 150.5 x 1936.27 = 291408.635 -> 291409, less 20.25 x 1936.27 = 39209.47 -> 39209.
  EXPECT_EQ(righeDi("PC1"), "q/5 252200 130.25 130.25;");
  // The total counts every share of the year, the lone credit note too.
  EXPECT_DOUBLE_EQ(TotaleAnnualitaSedeEuro(connessione(), "2010"), 125.25);
  EXPECT_EQ(CalcolaTotaleAnnualita(connessione(), "2010"), "125,25");
  EXPECT_EQ(CalcolaTotaleAnnualita(connessione(), "1999"), "0");
}

TEST_F(SubTotaliSedeTest, TwoWorkstationsKeepTheirOwnRowsAndTotals) {
  RicalcolaSubTotaliQP(connessione(), "2010", "PC1");
  RicalcolaSubTotaliQP(connessione(), "2011", "PC2");
  // PC2's rebuild writes its total into its own rows only.
  EXPECT_EQ(righeDi("PC1"), "q/5 252200 130.25 130.25;");
  EXPECT_EQ(righeDi("PC2"), "e/31 13554 7 7;");
  // Rebuilding again replaces PC1's rows and leaves PC2's alone.
  quotaSede("000002", 10, "q", 5, "2011");
  RicalcolaSubTotaliQP(connessione(), "2011", "PC1");
  EXPECT_EQ(righeDi("PC1"), "e/31 13554 7 17;q/5 19363 10 17;");
  EXPECT_EQ(righeDi("PC2"), "e/31 13554 7 7;");
}

TEST_F(SubTotaliSedeTest, OtherWorkstationsRowsDoNotMultiplyTheTotal) {
  // Three workstations hold subtotal rows on the same item and sub-item.
  RicalcolaSubTotaliQP(connessione(), "2010", "PC1");
  RicalcolaSubTotaliQP(connessione(), "2010", "PC2");
  RicalcolaSubTotaliQP(connessione(), "2010", "PC3");
  EXPECT_DOUBLE_EQ(TotaleAnnualitaSedeEuro(connessione(), "2010"), 125.25);
  EXPECT_EQ(righeDi("PC3"), "q/5 252200 130.25 130.25;");

  const RiepilogoSubTotaliSede r = AggiornaSubTotaliSede(connessione(), "2010", "PC1");
  ASSERT_EQ(r.righe.size(), 1u);
  EXPECT_EQ(r.righe[0].CodVoceSpesa, "q");
  EXPECT_EQ(r.righe[0].CodSottoVoceSpesa, 5);
  EXPECT_EQ(r.righe[0].Descrizione, "Varie");
  EXPECT_DOUBLE_EQ(r.righe[0].SubTotaleQPEuro, 130.25);
  EXPECT_EQ(r.totEuro, "125,25");
  EXPECT_EQ(r.totLire, "242517,8175");  // 125.25 x 1936.27, unrounded
}

TEST_F(SubTotaliSedeTest, AFailedRebuildKeepsTheWorkstationsFormerRows) {
  RicalcolaSubTotaliQP(connessione(), "2010", "PC1");
  esegui("CREATE TRIGGER rifiuta BEFORE INSERT ON SubTotaliQP"
         " BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
  EXPECT_ANY_THROW(RicalcolaSubTotaliQP(connessione(), "2011", "PC1"));
  EXPECT_EQ(righeDi("PC1"), "q/5 252200 130.25 130.25;");
  EXPECT_EQ(connessione().transactionDepth(), 0);
}

}  // namespace
}  // namespace vordan::cif
