// The delegation control of a download: the dossier's delegable sub-items replaced, the
// delegated shares that lost their sub-item revoked and reported; a file that is missing or
// refused revokes nothing.
#include "dossiers/variazioni_deleghe.h"

#include <gtest/gtest.h>

#include "mondo_partner.h"

namespace vordan::dossiers {
namespace {

namespace fs = std::filesystem;
using prova::Righe;

class ControlloDeleghe : public prova::ControlloVariazioni {
 protected:
  void SetUp() override {
    ControlloVariazioni::SetUp();
    voceDelega(10, "B", 5);
    voceDelega(10, "C", 1);
    voceDelega(11, "B", 2);
    voceDelega(20, "B", 5);
    documento("000001", "CFA", "Alfa");
    documento("000002", "CFA", "Alfa");
    documento("000003", "CFA", "Alfa");
    quota("000001", 10, "B", 5, "S");  // its sub-item stays delegable
    quota("000001", 10, "C", 1, "S");  // withdrawn: revoked
    quota("000002", 10, "C", 1, "S");  // the same sub-item on another document
    quota("000002", 11, "B", 2, "N");  // withdrawn, but not delegated
    quota("000003", 20, "B", 5, "S");  // another dossier
  }

  bool controlla() override {
    return ControllaVariazioniDeleghe(connessione(), programma(), "12/2004");
  }

  Righe stato() override {
    Righe tutto = vociDelega();
    for (auto& r : quoteDelegate()) tutto.push_back(r);
    return tutto;
  }
};

const std::vector<std::string> kFileDeleghe{
    "#10#,#B#,#05#",
    "#11#,#A#,#3#",
    "#20#,#D#,#7#,#oltre#",  // another dossier's activity: loaded too
};

const Righe kQuoteIniziali{{"000001", "10", "B", "5", "S"},
                           {"000001", "10", "C", "1", "S"},
                           {"000002", "10", "C", "1", "S"},
                           {"000002", "11", "B", "2", "N"},
                           {"000003", "20", "B", "5", "S"}};

const char* const kReportDeleghe =
    "Identificativo attivita - Voce di Spesa - Sotto Voce di spesa\r\n"
    "\r\n"
    "10 - C - 1\r\n"
    "10 - C - 1\r\n";

TEST_F(ControlloDeleghe, AWithdrawnSubItemRevokesTheDelegatedSharesAndReportsThem) {
  scrivi("CorsiVociDelega.txt", kFileDeleghe);

  EXPECT_TRUE(controlla());

  EXPECT_EQ(vociDelega(), (Righe{{"10", "B", "5"}, {"11", "A", "3"}, {"20", "B", "5"},
                                 {"20", "D", "7"}}));
  EXPECT_EQ(quoteDelegate(), (Righe{{"000001", "10", "B", "5", "S"},
                                    {"000001", "10", "C", "1", "N"},
                                    {"000002", "10", "C", "1", "N"},
                                    {"000002", "11", "B", "2", "N"},
                                    {"000003", "20", "B", "5", "S"}}));
  EXPECT_TRUE(fs::exists(nelProgramma("CAR/CorsiVociDelega.car")));
  EXPECT_FALSE(fs::exists(nelProgramma("CorsiVociDelega.txt")));
  attendiVariazioni("VariazioniDeleghe12-2004.txt", kReportDeleghe,
                    "La situazione delle Voci di Spesa Delegabili è variata.\r\n"
                    "Le quote parte delegate per le quali non è più prevista la delega sono "
                    "state aggiornate\r\n");
}

TEST_F(ControlloDeleghe, NoDelegatedShareLosingItsSubItemRevokesNothing) {
  scrivi("VariazioniDeleghe12-2004.txt", {"vecchio"});
  scrivi("CorsiVociDelega.txt", {"#10#,#B#,#5#", "#10#,#C#,#1#"});

  EXPECT_TRUE(controlla());

  EXPECT_EQ(quoteDelegate(), kQuoteIniziali);
  EXPECT_EQ(vociDelega(), (Righe{{"10", "B", "5"}, {"10", "C", "1"}, {"20", "B", "5"}}));
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(fs::exists(nelProgramma("VariazioniDeleghe12-2004.txt")));
}

TEST_F(ControlloDeleghe, ARepeatedLoadOfTheSameFileLeavesTheSameDatabase) {
  scrivi("CorsiVociDelega.txt", kFileDeleghe);
  ASSERT_TRUE(controlla());
  const Righe dopoPrimo = stato();

  rt.clearRecord();
  scrivi("CorsiVociDelega.txt", kFileDeleghe);
  ASSERT_TRUE(controlla());
  EXPECT_EQ(stato(), dopoPrimo);
  // Nothing more was revoked, so nothing is reported and the old list goes.
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(fs::exists(nelProgramma("VariazioniDeleghe12-2004.txt")));
}

// The good first line alone would withdraw sub-item C1 and so revoke two shares: a file that
// cannot be loaded whole must revoke nothing and leave every row as it was.
TEST_F(ControlloDeleghe, ARefusedFileRevokesNothingAndNamesItsLine) {
  const std::vector<prova::RigaRifiutata> casi{
      {"missing sub-item", "#10#,#C#", 3001},
      {"empty item letter", "#10#,##,#1#", 3001},
      {"item letter of two characters", "#10#,#CC#,#1#", 3163},
      {"activity not a number", "#dieci#,#C#,#1#", 3421},
      {"sub-item of zeros only", "#10#,#C#,#00#", 3421},
      {"sub-item not a number", "#10#,#C#,#1a#", 3421},
      {"sub-item beyond a byte", "#10#,#C#,#256#", 3349},
      {"unclosed field", "#10#,#C#,#1", 6},
  };
  const Righe prima = stato();
  for (const prova::RigaRifiutata& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ASSERT_NO_FATAL_FAILURE(attendiRifiuto(caso, "CorsiVociDelega", "#10#,#B#,#5#", prima));
    EXPECT_FALSE(fs::exists(nelProgramma("VariazioniDeleghe12-2004.txt")));
  }
}

TEST_F(ControlloDeleghe, AMissingFileRevokesNothing) {
  attendiFileMancante(Righe{{"10", "B", "5"}, {"10", "C", "1"}, {"11", "B", "2"},
                            {"20", "B", "5"}, kQuoteIniziali[0], kQuoteIniziali[1],
                            kQuoteIniziali[2], kQuoteIniziali[3], kQuoteIniziali[4]});
}

}  // namespace
}  // namespace vordan::dossiers
