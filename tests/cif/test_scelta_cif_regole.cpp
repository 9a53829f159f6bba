// The central-local pair of the operator's CIF choice, the guarded writes of the local
// choice, the caption of the contrary mode and the count of CIF shares of a variation.
#include <gtest/gtest.h>

#include <string>

#include "base_dati_core.h"
#include "cif/scelta_cif_regole.h"
#include "platform/db/errors.h"
#include "platform/text/runtime_error.h"
#include "numero_errore.h"

namespace vordan::testing {
namespace {

// Both helpers run over the same table. CoppiaCentraleLocale only joins the two sides with a
// hyphen, even when a side is empty or unreadable: "Errore" and "" give "Errore-".
// ClassificaCoppia sorts the pair into an outcome. In this table only central "S", "N" or "X" with
// local "S", "N" or "" land in a classified row. Every other combination must come out
// NonConfrontabile.
TEST(CoppiaCIF, EveryCentralLocalPairSaysWhatTheAlignmentDoes) {
  using E = EsitoCoppia;
  struct Caso {
    const char* centrale;
    const char* locale;
    const char* coppia;
    E esito;
  };
  // "X" on the central side means no central choice: with an empty local side it is NessunaScelta,
  // and with a local "S" or "N" it is SoloLocale. An "S" or "N" on both sides is Allineate when
  // they match and Discordanti when they differ.
  const Caso casi[] = {
      {"S", "S", "S-S", E::Allineate},      {"N", "N", "N-N", E::Allineate},
      {"X", "", "X-", E::NessunaScelta},    {"X", "S", "X-S", E::SoloLocale},
      {"X", "N", "X-N", E::SoloLocale},     {"S", "", "S-", E::SoloCentrale},
      {"N", "", "N-", E::SoloCentrale},     {"S", "N", "S-N", E::Discordanti},
      {"N", "S", "N-S", E::Discordanti},
      // A failed central read is never a choice, whatever the local side holds.
      {"Errore", "", "Errore-", E::NonConfrontabile},
      {"Errore", "S", "Errore-S", E::NonConfrontabile},
      {"", "", "-", E::NonConfrontabile},   {"", "N", "-N", E::NonConfrontabile},
      // Exact comparison: lower case and stray local values fall outside every row.
      {"s", "s", "s-s", E::NonConfrontabile}, {"S", "X", "S-X", E::NonConfrontabile},
      {"X", "X", "X-X", E::NonConfrontabile},
  };
  // The trace prints the joined pair, so a failing row can be found in the table.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.coppia);
    EXPECT_EQ(CoppiaCentraleLocale(c.centrale, c.locale), c.coppia);
    EXPECT_EQ(ClassificaCoppia(c.centrale, c.locale), c.esito);
  }
}

// The caption names the mode opposite to the choice. "N" gives the flat-rate caption, and both "S"
// and "X" give the caption without it. Lower case, a trailing space, "Errore" or an empty choice
// all give an empty caption.
TEST(CoppiaCIF, TheContraryModeCaption) {
  struct Caso {
    const char* scelta;
    const char* atteso;
  };
  for (const Caso c : {Caso{"N", "Con Forfetizzazione CIF"}, Caso{"S", "Senza Forfetizzazione CIF"},
                       Caso{"X", "Senza Forfetizzazione CIF"}, Caso{"s", ""}, Caso{"", ""},
                       Caso{"Errore", ""}, Caso{"S ", ""}}) {
    SCOPED_TRACE(c.scelta);
    EXPECT_EQ(DescrizioneModalitaContraria(c.scelta), c.atteso);
  }
}

// Two operator rows, one 'S' and one NULL, so a write that touches every row shows up in both.
class SceltaOperatore : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    esegui(
        "INSERT INTO Operatore (GrupOpe, Operatore, ForfaitCIF) VALUES ('A', 1, 'S'), "
        "('B', 2, NULL)");
  }
};

// Each rejected value must raise InvalidProcedureCall and leave both rows at S and NULL, so the
// check happens before any update. The accepted "N" then overwrites both rows, whatever their
// group.
TEST_F(SceltaOperatore, OnlyAFlatRateOrHeadOfficeChoiceIsEverWritten) {
  for (const char* rifiutata : {"Errore", "X", "", "s", "SN"}) {
    SCOPED_TRACE(rifiutata);
    EXPECT_EQ(numeroErrore([&] { ScriviSceltaForfaitOperatore(connessione(), rifiutata); }),
              errors::InvalidProcedureCall);
    EXPECT_EQ(righe("SELECT ForfaitCIF FROM Operatore ORDER BY GrupOpe"),
              (database::prova::Righe{{"S"}, {"NULL"}}));
  }
  ScriviSceltaForfaitOperatore(connessione(), "N");
  EXPECT_EQ(righe("SELECT ForfaitCIF FROM Operatore ORDER BY GrupOpe"),
            (database::prova::Righe{{"N"}, {"N"}}));
}

// The cleared rows read back as "", while the NULL row above reads as "NULL", so clearing stores
// an empty string in every row.
TEST_F(SceltaOperatore, ClearingTheChoiceEmptiesEveryOperatorRow) {
  AzzeraSceltaForfaitOperatore(connessione());
  EXPECT_EQ(righe("SELECT ForfaitCIF FROM Operatore ORDER BY GrupOpe"),
            (database::prova::Righe{{""}, {""}}));
}

// Dossier PS is marked 'S' in the variation table and owns activities 1 and 2. Dossier PN is
// marked 'N' and owns activity 3. Each document is keyed by a six-character progressive and a
// four-character year.
class QuoteVariazione : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    esegui(
        "INSERT INTO VariazioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF) "
        "VALUES ('PS', 1, '2010', 'S'), ('PN', 1, '2010', 'N')");
    esegui(
        "INSERT INTO Corsi (IdAttivita, NumPratica, CodDiret, AnnGest) VALUES "
        "(1, 'PS', 1, '2010'), (2, 'PS', 1, '2010'), (3, 'PN', 1, '2010')");
    // substr(0, 6) takes the progressive, and substr(7) skips the hyphen to take the year, so
    // "000000-2009" gives "000000" and "2009".
    for (const char* documento : {"000000-0000", "000000-2009", "000000-2010", "000123-9999"}) {
      const std::string d(documento);
      esegui(
          "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
          "VALUES ('A', 1, ?1, ?2)",
          {d.substr(0, 6), d.substr(7)});
    }
    // Counted: flat-rate q/31 on activities 1 and 2, per-year q/31 on activity 1 (two years).
    quota("000000", "0000", 1, "q", 31);
    quota("000000", "0000", 2, "q", 31);
    quota("000000", "2009", 1, "q", 31);
    quota("000000", "2010", 1, "q", 31);
    // Not counted: item 'e', another sub-item, an ordinary document, a dossier marked 'N'.
    quota("000000", "0000", 1, "e", 31);
    quota("000000", "2009", 2, "e", 31);
    quota("000000", "0000", 2, "q", 30);
    quota("000123", "9999", 1, "q", 31);
    quota("000000", "0000", 3, "q", 31);
    quota("000000", "2009", 3, "q", 31);
  }
  // Inserts one 10-euro share for operator A/1. Only the document, year, activity, item and
  // sub-item change between shares.
  static void quota(const char* documento, const char* annualita, long attivita,
                    const char* voce, int sottoVoce) {
    esegui(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
        " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro) "
        "VALUES ('A', 1, ?1, ?2, ?3, ?4, ?5, 10)",
        {documento, annualita, attivita, voce, sottoVoce});
  }
};

// "S" counts the year-0000 q/31 shares on activities 1 and 2 (2). "N" counts the 2009 and 2010
// shares on activity 1 (2). Marking PN 'S' adds activity 3's year-0000 share to "S" and its 2009
// share to "N", giving 3 each. Any mode other than exact "S" or "N" raises db InvalidArgument.
TEST_F(QuoteVariazione, CountsTheSharesOfOneModeOnTheDossiersTheVariationMarksFlatRate) {
  EXPECT_EQ(ContaQuoteCIFVariazione(connessione(), "S"), 2);
  EXPECT_EQ(ContaQuoteCIFVariazione(connessione(), "N"), 2);
  esegui("UPDATE VariazioneSceltaCIFAnnualita SET ForfaitCIF = 'S'");
  EXPECT_EQ(ContaQuoteCIFVariazione(connessione(), "S"), 3);
  EXPECT_EQ(ContaQuoteCIFVariazione(connessione(), "N"), 3);
  for (const char* altra : {"X", "", "s"}) {
    SCOPED_TRACE(altra);
    EXPECT_EQ(numeroErrore([&] { ContaQuoteCIFVariazione(connessione(), altra); }),
              db::errors::InvalidArgument);
  }
}

}  // namespace
}  // namespace vordan::testing
