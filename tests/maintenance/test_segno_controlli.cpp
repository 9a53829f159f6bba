// The mark of a clean start as its own unit: who may write it, what clears it, and the
// parts of a start that are no checks.
#include <functional>

#include "maintenance/segno_controlli.h"
#include "test_controlli_prova.h"

namespace vordan::testing {
namespace {
using maintenance::AnomaliaControlliAvvio;
using maintenance::ConcludiControlliAvvio;
using maintenance::ControlliAvvioDaEseguire;
using maintenance::DecidiControlliAvvio;

class SegnoControlli : public ControlliProva {
 protected:
  static long long conta(const std::string& sql) { return connessione().scalar(sql).asInteger(); }
  static long long oggetti() {
    return conta("SELECT count(*) FROM sqlite_master WHERE name LIKE '\\_ControlliAvvio%' ESCAPE '\\'");
  }
  static bool pulito() {
    return oggetti() > 0 && conta("SELECT count(*) FROM _ControlliAvvio WHERE Pulito = 1") == 1;
  }
  // A whole run of the checks that found nothing, on the daily connection as it is.
  static void corsaPulita() {
    DecidiControlliAvvio(connessione());
    ConcludiControlliAvvio(connessione());
  }
};

TEST_F(SegnoControlli, OnlyAnExclusiveStartWritesTheMark) {
  corsaPulita();  // shared, as a CLIENT's
  EXPECT_EQ(oggetti(), 0);
  ASSERT_TRUE(RiapriConnessioneEsclusiva());
  corsaPulita();
  EXPECT_TRUE(pulito());
  DecidiControlliAvvio(connessione());
  EXPECT_FALSE(ControlliAvvioDaEseguire());
  // A start that found something leaves the mark as the triggers left it.
  esegui("INSERT INTO Direttiva (CodDiret, AnnGest) VALUES (9, '2009')");
  EXPECT_FALSE(pulito());
  DecidiControlliAvvio(connessione());
  EXPECT_TRUE(ControlliAvvioDaEseguire());
  AnomaliaControlliAvvio();
  ConcludiControlliAvvio(connessione());
  EXPECT_FALSE(pulito());
}

// The start writes its version into Installazione at every start: no check reads it, and
// the mark stays.
TEST_F(SegnoControlli, TablesNoCheckReadsLeaveTheMark) {
  ASSERT_TRUE(RiapriConnessioneEsclusiva());
  corsaPulita();
  esegui("UPDATE Installazione SET Versione = 999");
  esegui("DELETE FROM SubTotaliQP");
  EXPECT_TRUE(pulito());
}

TEST_F(SegnoControlli, APartOfTheStartThatWritesLeavesNoCleanMark) {
  struct Caso {
    const char* nome;
    std::function<void()> passo;
    bool segno;
  };
  const Caso casi[] = {
      {"reads only", [] { (void)connessione().scalar("SELECT count(*) FROM Operatore"); }, true},
      {"writes a table no check reads",
       [] { esegui("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('Z', 9, 1)"); },
       false},
      {"opens the connection again", [] { ASSERT_TRUE(RiapriConnessioneEsclusiva()); }, false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ASSERT_TRUE(RiapriConnessioneEsclusiva());
    if (oggetti() > 0) esegui("UPDATE _ControlliAvvio SET Pulito = 0");
    DecidiControlliAvvio(connessione());
    maintenance::SenzaSegnoSeScrive(caso.passo);
    ConcludiControlliAvvio(connessione());
    EXPECT_EQ(pulito(), caso.segno);
  }
}

// A skipping start whose own download cleared the mark runs its later checks, and leaves
// no clean mark since its earlier checks were skipped.
TEST_F(SegnoControlli, AMarkClearedDuringASkippingStartRunsTheLaterChecks) {
  ASSERT_TRUE(RiapriConnessioneEsclusiva());
  corsaPulita();
  DecidiControlliAvvio(connessione());
  maintenance::RiconfermaControlliAvvio(connessione());
  EXPECT_FALSE(ControlliAvvioDaEseguire());
  attivita(1, "P1", 5, "2008");
  maintenance::RiconfermaControlliAvvio(connessione());
  EXPECT_TRUE(ControlliAvvioDaEseguire());
  ConcludiControlliAvvio(connessione());
  EXPECT_FALSE(pulito());
}

}  // namespace
}  // namespace vordan::testing
