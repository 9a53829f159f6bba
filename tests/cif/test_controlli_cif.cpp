// The per-dossier CIF choices against the CIF shares: dossiers without a valid choice,
// dossiers holding shares their choice excludes, and the confirmed removals of those shares.
#include <gtest/gtest.h>

#include <string>

#include "cif/controlli_cif.h"
#include "quote_cif_prova.h"

namespace vordan::testing {
namespace {

class ControlliCIF : public QuoteCIFProva {
 protected:
  static void praticaATS(const Variant& pratica) {
    esegui("INSERT INTO PraticheATS (NumPratica, CodDiret, AnnGest) VALUES (?1, 7, '2010')",
           {pratica});
  }
};

TEST_F(ControlliCIF, DossiersWithoutAChoiceAreThoseOfDirectivesThatNeedOne) {
  EXPECT_TRUE(EsistonoPraticheSenzaSceltaCIF());  // no activity at all
  EXPECT_EQ(ElencaPraticheSenzaScelta(), "");
  EXPECT_EQ(ElencaPraticheSceltaNonValida(), "");

  direttiva(7, "N", "S");
  direttiva(8, "N", "N");
  attivita(1, "P1", 7, 1);  // needs a choice, has none
  attivita(2, "P1", 7, 1);
  attivita(3, "P2", 7, 1);  // waits in PraticheATS
  attivita(4, "P3", 7, 1);  // chose ''
  attivita(5, "P4", 7, 1);  // chose 'S'
  attivita(6, "P5", 8, 1);  // its directive needs no choice
  attivita(7, "P6", 7, 1, Null{}, "2011");  // a year the directive does not list
  praticaATS("P2");
  scelta("P3", "");
  scelta("P4", "S");
  scelta("P7", Null{});  // a choice for a dossier without activities

  EXPECT_FALSE(EsistonoPraticheSenzaSceltaCIF());
  EXPECT_EQ(ElencaPraticheSenzaScelta(), "P1\r\nP3\r\n");
  EXPECT_EQ(ElencaPraticheSceltaNonValida(), "P3");

  scelta("P1", "N");
  EXPECT_TRUE(EsistonoPraticheSenzaSceltaCIF());
  EXPECT_EQ(ElencaPraticheSenzaScelta(), "P3\r\n");
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(ControlliCIF, AFailedReadIsShownAndWhatWasGatheredReturned) {
  direttiva(7, "N", "S");
  attivita(1, "P1", 7, 1);
  esegui("DROP TABLE PraticheATS");
  EXPECT_EQ(ElencaPraticheSenzaScelta(), "");
  EXPECT_EQ(rt.messages.size(), 1u);
  esegui("DROP TABLE ConvenzioneSceltaCIFAnnualita");
  EXPECT_EQ(ElencaPraticheSceltaNonValida(), "");
  EXPECT_EQ(rt.messages.size(), 2u);
}

// P1 chose flat rate and holds per-year shares, one printed; P2 chose head-office shares and
// holds a flat-rate one; P3 is coherent; P4 has no valid choice.
class SceltaIncoerente : public ControlliCIF {
 protected:
  void SetUp() override {
    ControlliCIF::SetUp();
    attivita(1, "P1", 7, 1);
    attivita(2, "P1", 7, 1);
    attivita(3, "P2", 7, 1);
    attivita(4, "P3", 7, 1);
    attivita(5, "P4", 7, 1);
    scelta("P1", "S");
    scelta("P2", "N");
    scelta("P3", "N");
    scelta("P4", Null{});
    quotaCIF(1, "2010", 1.0, true);
    quotaCIF(2, "2011", 2.0);
    quotaCIF(1, "0000", 3.0);
    quotaCIF(3, "0000", 4.0);
    quotaCIF(4, "2010", 5.0);
    quotaCIF(5, "0000", 6.0);
    quotaCIF(5, "2010", 7.0);
    quotaOrdinaria(1);
  }
};

TEST_F(SceltaIncoerente, ListsTheDossiersAndRemovesOnlyTheSharesNotPrinted) {
  EXPECT_EQ(ElencaPraticheSceltaIncoerente(), "\r\nP1\r\nP2");
  EXPECT_EQ(ElencaPraticheStampateIncoerenti(), "\r\nP1");
  EXPECT_EQ(ContaCIFIncoerenti(), 2);
  EliminaCIFIncoerenti(2);
  EXPECT_EQ(quoteCIFRimaste(), "1/2010 1/0000 4/2010 5/0000 5/2010");
  EXPECT_EQ(quoteOrdinarie(), 1);
  EXPECT_EQ(ElencaPraticheSceltaIncoerente(), "\r\nP1");  // the printed share stays
  EXPECT_EQ(ContaCIFIncoerenti(), 0);
}

TEST_F(SceltaIncoerente, ARemovalOfAnotherNumberThanConfirmedDeletesNothing) {
  const long contate = ContaCIFIncoerenti();
  quotaCIF(2, "2010", 8.0);  // arrives after the count was confirmed
  EXPECT_EQ(numeroErrore([&] { EliminaCIFIncoerenti(contate); }), errors::InvalidProcedureCall);
  EXPECT_EQ(quoteCIFRimaste(), "1/2010 2/2011 1/0000 3/0000 4/2010 5/0000 5/2010 2/2010");
}

TEST_F(SceltaIncoerente, OneDossiersRemovalsKeepTheirKindAndThePrintedShares) {
  EXPECT_EQ(EliminaCIFForfaitPratica("P1"), 1);
  EXPECT_EQ(quoteCIFRimaste(), "1/2010 2/2011 3/0000 4/2010 5/0000 5/2010");
  EXPECT_EQ(EliminaCIFAnnualitaPratica("P1"), 1);
  EXPECT_EQ(quoteCIFRimaste(), "1/2010 3/0000 4/2010 5/0000 5/2010");
  EXPECT_EQ(EliminaCIFAnnualitaPratica("P1' OR '1'='1"), 0);  // a number, never SQL
  EXPECT_EQ(quoteCIFRimaste(), "1/2010 3/0000 4/2010 5/0000 5/2010");
}

TEST_F(SceltaIncoerente, TheChangeOfChoiceRemovesTheOtherKindPrintedOrNot) {
  esegui(
      "INSERT INTO VariazioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF)"
      " VALUES ('P1', 7, '2010', 'S'), ('P4', 7, '2010', 'S')");
  const std::string tabella = "VariazioneSceltaCIFAnnualita";
  EXPECT_EQ(ContaCIFModalitaContraria(tabella, "X"), 0);
  EliminaCIFModalitaContraria(tabella, "X", 0);
  ASSERT_EQ(ContaCIFModalitaContraria(tabella, "S"), 3);
  EliminaCIFModalitaContraria(tabella, "S", 3);
  EXPECT_EQ(quoteCIFRimaste(), "1/0000 3/0000 4/2010 5/0000");
  ASSERT_EQ(ContaCIFModalitaContraria(tabella, "N"), 2);
  EXPECT_EQ(numeroErrore([&] { EliminaCIFModalitaContraria(tabella, "N", 1); }),
            errors::InvalidProcedureCall);
  EXPECT_EQ(quoteCIFRimaste(), "1/0000 3/0000 4/2010 5/0000");
  EliminaCIFModalitaContraria(tabella, "N", 2);
  EXPECT_EQ(quoteCIFRimaste(), "3/0000 4/2010");
  EXPECT_EQ(quoteOrdinarie(), 1);

  for (const char* altra : {"GiustifCorsi", "Corsi) OR (1=1"}) {
    SCOPED_TRACE(altra);
    EXPECT_EQ(numeroErrore([&] { ContaCIFModalitaContraria(altra, "S"); }),
              errors::InvalidProcedureCall);
    EXPECT_EQ(numeroErrore([&] { EliminaCIFModalitaContraria(altra, "S", 0); }),
              errors::InvalidProcedureCall);
  }
  EXPECT_EQ(quoteCIFRimaste(), "3/0000 4/2010");
}

}  // namespace
}  // namespace vordan::testing
