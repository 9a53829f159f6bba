// Loading the operator at start-up: the operator found, an empty table, an operator without
// its installation number, a database that cannot be read.
#include <gtest/gtest.h>

#include <string>

#include "base_dati_core.h"
#include "core/operatore.h"
#include "core/splash_screen.h"

namespace vordan::testing {
namespace {

using forms::Icon;

class Operatore : public ConBaseDati {};

// LeggiOperatore reads Operatore and Installazione. It succeeds only when an installation row
// belongs to the operator it reads. Otherwise it ends the program with one "Base Dati" message.
TEST_F(Operatore, LoadsTheFirstOperatorOrEndsTheProgram) {
  const std::string vuota =
      "La Base Dati è vuota.\r\nImpossibile utilizzare il programma.\r\n\r\n"
      "Riavviare l'applicativo per tentare una riacquisizione dei dati dal server della "
      "Regione.";
  const std::string senzaNumero =
      "ATTENZIONE: numero di installazione non trovato per l'Operatore A - 5.\r\n"
      "Impossibile continuare. Riavviare l'applicativo per tentare una riacquisizione del "
      "numero di installazione.";
  struct Caso {
    const char* nome;
    bool operatore;
    int installazioneDi;  // the operator code of the Installazione row; 0: none
    bool termina;
    std::string messaggio;
    Icon icona;
  };
  // The operator is 5 in group A. An installation row for operator 6 counts the same as no row at
  // all.
  const Caso casi[] = {
      {"operator installed", true, 5, false, "", Icon::None},
      {"empty table", false, 0, true, vuota, Icon::Information},
      {"no installation number", true, 0, true, senzaNumero, Icon::Critical},
      {"installation of another operator", true, 6, true, senzaNumero, Icon::Critical},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Both tables are emptied at each case so that rows do not carry over.
    esegui("DELETE FROM Operatore");
    esegui("DELETE FROM Installazione");
    if (c.operatore)
      esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 5, 'Ente')");
    if (c.installazioneDi != 0)
      esegui("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('A', ?1, 77)",
             {c.installazioneDi});
    rt.clearRecord();
    // The splash is shown and flagged so the test can see whether LeggiOperatore hides it.
    SplashScreen::mostra();
    stato().gSplashVisibile = true;

    // terminaProgramma runs LeggiOperatore and reports whether it ended the program.
    EXPECT_EQ(terminaProgramma(LeggiOperatore), c.termina);

    if (c.termina) {
      ASSERT_EQ(rt.messages.size(), 1u);
      EXPECT_EQ(rt.messages[0].text, c.messaggio);
      EXPECT_EQ(rt.messages[0].title, "Base Dati");
      // An empty table gives Information. A missing installation number gives Critical.
      EXPECT_EQ(rt.messages[0].icon, c.icona);
      // The splash screen is gone before the message, so it cannot hide it.
      EXPECT_FALSE(stato().gSplashVisibile);
      EXPECT_TRUE(rt.activeForms().empty());
    } else {
      EXPECT_TRUE(rt.messages.empty());
      // On success the splash stays, and the operator code is stored as the string "5".
      EXPECT_TRUE(stato().gSplashVisibile);
      EXPECT_EQ(stato().gGrupOpe, "A");
      EXPECT_EQ(stato().gOperatore, "5");
      EXPECT_EQ(stato().gDenominazione, "Ente");
    }
    // The splash is closed so that each case starts from the same state.
    SplashScreen::chiudi();
  }
}

TEST_F(Operatore, ADatabaseThatCannotBeReadEndsTheProgramWithTheError) {
  // With the connection closed, the read fails with 3704, and that error is the single Critical
  // message.
  connessione().close();
  EXPECT_TRUE(terminaProgramma(LeggiOperatore));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Errore 3704 - ", 0), 0u) << rt.messages[0].text;
  EXPECT_EQ(rt.messages[0].title, "Base Dati");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
}

}  // namespace
}  // namespace vordan::testing
