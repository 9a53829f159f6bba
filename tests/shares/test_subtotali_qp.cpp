// The per-workstation subtotals of an activity's shares: credit notes negative, each
// workstation rebuilding only its own rows, and the activity's net total.
#include <gtest/gtest.h>

#include "dati_rendicon.h"
#include "shares/subtotali_qp.h"

namespace vordan::testing {
namespace {

using shares::LeggiSubTotali;
using shares::RicostruisciSubTotali;
using shares::SommaQuoteAttivitaEuro;
using shares::SommaQuoteAttivitaLire;

class SubTotali : public ConRendicon {
 protected:
  void SetUp() override {
    ConRendicon::SetUp();
    corso(102, "C", "00000000002", "2005", 1, "Tornitura");
    documento("000001", 1, 0);
    documento("000002", 4, 0);  // credit note
    documento("000003", 0, 0);  // type missing: counts with the invoices
  }
};

TEST_F(SubTotali, ActivityWithoutSharesHasNoRowsAndZeroTotal) {
  esegui("INSERT INTO SubTotaliQP (CodVoceSpesa, CodSottoVoceSpesa, IdPostazione, SubTotaleQP, "
         "SubTotaleQPEuro, TotaleAnnualita) VALUES ('b', 5, 'PC-UNO', 1, 1, 0)");
  RicostruisciSubTotali(connessione(), 101, "PC-UNO");
  EXPECT_TRUE(LeggiSubTotali(connessione(), "PC-UNO").empty());
  EXPECT_EQ(SommaQuoteAttivitaEuro(connessione(), 101), 0.0);
}

TEST_F(SubTotali, CreditNoteLowersItsOwnSubItemAndTheTotal) {
  quota("000001", 101, "a", 1, 1000.0, 1936270);
  quota("000002", 101, "a", 1, 200.0, 387250);   // stored lire, not 200 x rate rounded
  quota("000003", 101, "a", 2, 50.5, 97781.6);
  quota("000002", 101, "b", 5, 30.0, 58088);     // alone on its sub-item: no row
  RicostruisciSubTotali(connessione(), 101, "PC-UNO");
  const auto r = LeggiSubTotali(connessione(), "PC-UNO");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].CodVoceSpesa, "a");
  EXPECT_EQ(r[0].CodSottoVoceSpesa, 1);
  EXPECT_EQ(r[0].Descrizione, "Docenti");
  EXPECT_DOUBLE_EQ(r[0].SubTotaleQPEuro, 800.0);
  EXPECT_DOUBLE_EQ(r[0].SubTotaleQP, 1936270.0 - 387250.0);
  EXPECT_EQ(r[1].CodSottoVoceSpesa, 2);
  EXPECT_DOUBLE_EQ(r[1].SubTotaleQPEuro, 50.5);
  EXPECT_DOUBLE_EQ(r[1].SubTotaleQP, 97782.0);  // 97781.635 to units
  EXPECT_DOUBLE_EQ(SommaQuoteAttivitaEuro(connessione(), 101), 1000 - 200 + 50.5 - 30);
  EXPECT_DOUBLE_EQ(SommaQuoteAttivitaLire(connessione(), 101), 1588709.54);  // 820.5 x rate
}

TEST_F(SubTotali, TwoWorkstationsKeepTheirOwnRows) {
  quota("000001", 101, "a", 1, 1000.0, 1936270);
  quota("000002", 101, "a", 1, 200.0, 387250);
  quota("000001", 102, "a", 1, 70.0, 135539);
  RicostruisciSubTotali(connessione(), 102, "PC-DUE");
  RicostruisciSubTotali(connessione(), 101, "PC-UNO");
  RicostruisciSubTotali(connessione(), 102, "PC-DUE");  // its credit-note pass sees no note

  const auto uno = LeggiSubTotali(connessione(), "PC-UNO");
  const auto due = LeggiSubTotali(connessione(), "PC-DUE");
  ASSERT_EQ(uno.size(), 1u);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_DOUBLE_EQ(uno[0].SubTotaleQPEuro, 800.0);
  EXPECT_DOUBLE_EQ(due[0].SubTotaleQPEuro, 70.0);

  // Rebuilding one workstation for an activity whose credit note matches the other's row
  // leaves the other's row alone.
  RicostruisciSubTotali(connessione(), 101, "PC-DUE");
  EXPECT_DOUBLE_EQ(LeggiSubTotali(connessione(), "PC-UNO")[0].SubTotaleQPEuro, 800.0);
  EXPECT_DOUBLE_EQ(LeggiSubTotali(connessione(), "PC-DUE")[0].SubTotaleQPEuro, 800.0);
}

}  // namespace
}  // namespace vordan::testing
