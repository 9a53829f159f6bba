// What the local database says of the CIF choice: the directive's obligation, the
// dossier's choice, the operator's, and whether any activity needs a choice.
#include <gtest/gtest.h>

#include <string>

#include "base_dati_core.h"
#include "cif/scelta_cif.h"

namespace vordan::testing {
namespace {

using forms::Icon;

class SceltaCIF : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    esegui(
        "INSERT INTO Direttiva (CodDiret, AnnGest, FlagForfaitCIF) VALUES (1, '2008', 'S'), "
        "(2, '2008', 'N'), (3, '2008', NULL), (4, '2008', 's')");
    esegui(
        "INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF) "
        "VALUES ('P-S', 1, '2008', 'S'), ('P-N', 1, '2008', 'N'), ('P-NULL', 1, '2008', NULL), "
        "('P-2', 2, '2008', 'S')");
  }
};

const std::string MessaggioSenzaDirettiva =
    "Per la direttiva indicata nel file9-2008 Non è stato possibile individuare il criterio di "
    "Obbligatorietà della scelta della modalità di gestione dei CIF  ";

TEST_F(SceltaCIF, TheDirectiveFlagAsksForTheChoice) {
  struct Caso {
    int codDiret;
    bool atteso;
  };
  for (const Caso c : {Caso{1, true}, Caso{2, false}, Caso{3, false}, Caso{4, true}}) {
    SCOPED_TRACE(c.codDiret);
    EXPECT_EQ(LeggiFlagForfaitCIF(c.codDiret, "2008"), c.atteso);
  }
  EXPECT_TRUE(rt.messages.empty());

  EXPECT_FALSE(LeggiFlagForfaitCIF(0, "2008"));  // no directive: nothing read, nothing shown
  EXPECT_TRUE(rt.messages.empty());

  // A directive-year the database does not know is treated as asking for the choice.
  EXPECT_TRUE(LeggiFlagForfaitCIF(9, "2008"));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, MessaggioSenzaDirettiva);
  EXPECT_EQ(rt.messages[0].title, "Dati Incompleti.");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
}

TEST_F(SceltaCIF, TheDossierChoiceIsReadOnlyWhereTheDirectiveAsksForIt) {
  struct Caso {
    const char* numPratica;
    int codDiret;
    std::string atteso;
  };
  const Caso casi[] = {
      {"P-S", 1, "S"}, {"P-N", 1, "N"}, {"P-NULL", 1, ""},  // no value yet
      {"P-X", 1, ""},                                       // no row yet
      {"P-2", 2, "N"},  // a directive without the choice is "N" whatever the table says
      {"P-S", 3, "N"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.numPratica);
    EXPECT_EQ(LeggiSceltaForfaitPratica(c.numPratica, c.codDiret, "2008"), c.atteso);
  }
  EXPECT_TRUE(rt.messages.empty());

  EXPECT_EQ(LeggiSceltaForfaitPratica("P-S", 0, "2008"), "N");
  EXPECT_TRUE(rt.messages.empty());

  // A directive-year the database does not know: its message, then the dossier's own
  // choice is read as for a directive that asks for one.
  EXPECT_EQ(LeggiSceltaForfaitPratica("P-S", 9, "2008"), "S");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, MessaggioSenzaDirettiva);
}

TEST_F(SceltaCIF, AFailureReadingTheDossierChoiceIsReportedAndAnswersEmpty) {
  connessione().close();
  EXPECT_EQ(LeggiSceltaForfaitPratica("P-S", 1, "2008"), "");
  ASSERT_EQ(rt.messages.size(), 1u);
  const auto& m = rt.messages[0];
  EXPECT_EQ(m.title, "LeggiSceltaForfaitPratica");
  EXPECT_EQ(m.icon, Icon::Critical);
  const std::string coda =
      "\r\nA causa di questa anomalia è necessario riavviare l'applicativo, se il problema "
      "persiste è necessario contattare l'assistenza riportando questo messaggio.";
  ASSERT_GT(m.text.size(), coda.size());
  EXPECT_EQ(m.text.substr(m.text.size() - coda.size()), coda);
  EXPECT_NE(m.text.find(" - "), std::string::npos);  // number - description
}

TEST_F(SceltaCIF, TheOperatorChoiceIsTheFirstOperatorsOwn) {
  EXPECT_EQ(LeggiSceltaForfaitOperatore(), "");  // no operator at all
  esegui("INSERT INTO Operatore (GrupOpe, Operatore, ForfaitCIF) VALUES ('A', 5, NULL)");
  EXPECT_EQ(LeggiSceltaForfaitOperatore(), "");
  esegui("UPDATE Operatore SET ForfaitCIF = 'N'");
  EXPECT_EQ(LeggiSceltaForfaitOperatore(), "N");
}

TEST_F(SceltaCIF, ActivitiesNeedAChoiceOnlyUnderADirectiveThatAsksForIt) {
  EXPECT_FALSE(EsistonoPraticheObbligoScelta());
  esegui(
      "INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest, NumPratica) VALUES "
      "(1, 2, '2008', 'P-2'), (2, 1, '2009', 'P-9')");  // no choice; directive 1 of another year
  EXPECT_FALSE(EsistonoPraticheObbligoScelta());
  esegui(
      "INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest, NumPratica) VALUES (3, 1, '2008', 'P-S')");
  EXPECT_TRUE(EsistonoPraticheObbligoScelta());
}

}  // namespace
}  // namespace vordan::testing
