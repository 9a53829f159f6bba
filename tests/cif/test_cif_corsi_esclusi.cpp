// The CIF shares on activities that may not carry them: the listing, the two removals, and
// the guarantees that a removal deletes exactly what was listed, all or nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cif/cif_corsi_esclusi.h"
#include "core/resoconti.h"
#include "platform/text/clock.h"
#include "quote_cif_prova.h"
#include "temp_folder.h"

namespace vordan::testing {
namespace {

const std::string MessaggioFormazioneIndeterminata =
    "Non è stato possibile determinare se si tratta di formazione diretta.\r\n"
    "Non sarà pertanto possibile utilizzare la voce Costi Indiretti di Funzionamento\r\n"
    "Per correggere l'anomalia occorre procedere ad un nuovo scarico della pratica.";

class CIFCorsiEsclusi : public QuoteCIFProva {};

TEST_F(CIFCorsiEsclusi, RouteThreeAndModulesAreListedShareByShareAndAllTheirSharesGo) {
  attivita(1, "P1", 7, 3);          // route 3: two shares, one printed
  attivita(2, "P1", 13, 1, 99);     // a module hanging on another course
  attivita(3, "P1", 13, 1, 3);      // its own principal course
  attivita(4, "P2", 7, 1);          // an ordinary activity
  quotaCIF(1, "0000", 12.5);
  quotaCIF(1, "2010", 7.0, true);
  quotaCIF(2, "2011", 3.25);
  quotaCIF(3, "2010", 8.0);
  quotaCIF(4, "0000", 9.0);
  quotaOrdinaria(1);  // not a CIF share: stays whatever its activity

  EXPECT_EQ(ElencaCIFCorsiEsclusi(),
            "P1 - 1 - Importo qp CIF euro 12,5\r\n"
            "P1 - 1 - Importo qp CIF euro 7\r\n"
            "P1 - 2 - Importo qp CIF euro 3,25\r\n");
  EXPECT_EQ(stato().gAttivitaCIFEscluse, "");
  EliminaCIFCorsiEsclusi();
  EXPECT_EQ(quoteCIFRimaste(), "3/2010 4/0000");
  EXPECT_EQ(quoteOrdinarie(), 1);
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(CIFCorsiEsclusi, NothingFoundListsNothingAndRemovesNothing) {
  attivita(4, "P2", 7, 1);
  quotaCIF(4, "0000", 9.0);
  stato().gAttivitaCIFEscluse = "left over";
  EXPECT_EQ(ElencaCIFCorsiEsclusi(), "");
  EXPECT_EQ(stato().gAttivitaCIFEscluse, "");
  EliminaCIFCorsiEsclusi();
  EliminaCIFAttivitaElencate();  // an empty list never reaches a statement
  EXPECT_EQ(quoteCIFRimaste(), "4/0000");
}

TEST_F(CIFCorsiEsclusi, DirectTrainingIsListedOncePerActivityInReadingOrder) {
  direttiva(8, "S", "N");
  scaricoAziende("P5", 8);
  for (long id : {7, 12, 40, 41, 42}) {
    attivita(id, "P5", 8, 1);
    azienda(id, 1, "A", 123);
  }
  azienda(41, 2, "B", 9);  // another client: not direct training
  quotaCIF(40, "2010", 4.0);
  quotaCIF(7, "0000", 2.5);
  quotaCIF(7, "2010", 1.0);  // a second share: listed through the first, removed too
  quotaCIF(12, "2011", 6.0);
  quotaCIF(41, "2010", 5.0);
  quotaCIF(42, "0000", 0.0);  // nothing to remove: neither listed nor removed

  EXPECT_EQ(ElencaCIFCorsiEsclusi(),
            "P5 - 7 - Importo qp CIF euro 2,5\r\n"
            "P5 - 12 - Importo qp CIF euro 6\r\n"
            "P5 - 40 - Importo qp CIF euro 4\r\n");
  EXPECT_EQ(stato().gAttivitaCIFEscluse, "7, 12, 40");
  EliminaCIFCorsiEsclusi();
  EXPECT_EQ(quoteCIFRimaste(), "40/2010 7/0000 7/2010 12/2011 41/2010 42/0000");
  EliminaCIFAttivitaElencate();
  EXPECT_EQ(quoteCIFRimaste(), "41/2010 42/0000");
}

TEST_F(CIFCorsiEsclusi, DirectTrainingIsJudgedOnEachActivitysOwnDossierAndDirective) {
  // The working dossier is of a directive without client companies, downloaded.
  direttiva(7, "N", "N");
  auto& s = stato();
  s.gCodDiret = 7;
  s.gAnnGest = "2010";
  s.gNumPratica = "P1";
  scaricoAziende("P1", 7);
  attivita(1, "P1", 7, 1);
  azienda(1, 1, "A", 123);
  quotaCIF(1, "0000", 3.0);
  // Another dossier, of a directive with client companies, downloaded: direct training.
  direttiva(8, "S", "N");
  scaricoAziende("P2", 8);
  attivita(2, "P2", 8, 1);
  azienda(2, 1, "A", 123);
  quotaCIF(2, "0000", 4.0);
  // A third whose client companies were never downloaded: cannot be told, so it stays.
  attivita(3, "P3", 8, 1);
  azienda(3, 1, "A", 123);
  quotaCIF(3, "0000", 5.0);
  attivita(4, "P3", 8, 1);
  quotaCIF(4, "2010", 6.0);

  EXPECT_EQ(ElencaCIFCorsiEsclusi(), "P2 - 2 - Importo qp CIF euro 4\r\n");
  EXPECT_EQ(s.gAttivitaCIFEscluse, "2");
  ASSERT_EQ(rt.messages.size(), 1u);  // once, however many activities it concerns
  EXPECT_EQ(rt.messages[0].text, MessaggioFormazioneIndeterminata);
  EliminaCIFCorsiEsclusi();
  EliminaCIFAttivitaElencate();
  EXPECT_EQ(quoteCIFRimaste(), "1/0000 3/0000 4/2010");
}

TEST_F(CIFCorsiEsclusi, AModuleThatIsAlsoDirectTrainingIsListedTwiceAndRemovedOnce) {
  direttiva(13, "S", "N");
  scaricoAziende("P9", 13);
  attivita(5, "P9", 13, 1, 6);
  azienda(5, 1, "A", 123);
  quotaCIF(5, "2010", 2.0);
  EXPECT_EQ(ElencaCIFCorsiEsclusi(),
            "P9 - 5 - Importo qp CIF euro 2\r\n"
            "P9 - 5 - Importo qp CIF euro 2\r\n");
  EXPECT_EQ(stato().gAttivitaCIFEscluse, "5");
  EliminaCIFCorsiEsclusi();
  EliminaCIFAttivitaElencate();  // its share is gone already: no refusal
  EXPECT_EQ(quoteCIFRimaste(), "");
}

TEST_F(CIFCorsiEsclusi, ARemovalDeletesOnlyWhatTheListingShowed) {
  attivita(1, "P1", 7, 3);
  quotaCIF(1, "0000", 1.0);
  ASSERT_EQ(ElencaCIFCorsiEsclusi(), "P1 - 1 - Importo qp CIF euro 1\r\n");
  quotaCIF(1, "2010", 2.0);  // arrives after the user saw the list
  EliminaCIFCorsiEsclusi();
  EXPECT_EQ(quoteCIFRimaste(), "1/2010");
  // Without a new listing, a second removal has nothing to delete.
  EliminaCIFCorsiEsclusi();
  EXPECT_EQ(quoteCIFRimaste(), "1/2010");
}

TEST_F(CIFCorsiEsclusi, ARemovalIsRefusedWholeWhenTheListedSharesChanged) {
  direttiva(8, "S", "N");
  scaricoAziende("P2", 8);
  for (long id : {1, 2}) {
    attivita(id, "P2", 8, 3);
    quotaCIF(id, "0000", 1.0);
  }
  attivita(3, "P2", 8, 1);
  azienda(3, 1, "A", 123);
  quotaCIF(3, "0000", 1.0);
  ElencaCIFCorsiEsclusi();
  ASSERT_EQ(stato().gAttivitaCIFEscluse, "3");
  esegui("DELETE FROM GiustifCorsi WHERE IdAttivita = 2");  // someone else removed it
  EXPECT_EQ(numeroErrore([] { EliminaCIFCorsiEsclusi(); }), errors::InvalidProcedureCall);
  EXPECT_EQ(quoteCIFRimaste(), "1/0000 3/0000");

  // A list naming an activity the listing did not find deletes nothing either.
  for (const char* elenco : {"3, 4", "3, x", "3,", "1"}) {
    SCOPED_TRACE(elenco);
    stato().gAttivitaCIFEscluse = elenco;
    EXPECT_EQ(numeroErrore([] { EliminaCIFAttivitaElencate(); }), errors::InvalidProcedureCall);
    EXPECT_EQ(quoteCIFRimaste(), "1/0000 3/0000");
  }
}

TEST_F(CIFCorsiEsclusi, AFailedDeletionLeavesEveryListedShare) {
  attivita(1, "P1", 7, 3);
  attivita(2, "P1", 7, 3);
  quotaCIF(1, "0000", 1.0);
  quotaCIF(2, "0000", 2.0);
  esegui(
      "CREATE TRIGGER blocca BEFORE DELETE ON GiustifCorsi WHEN old.IdAttivita = 2"
      " BEGIN SELECT RAISE(ABORT, 'bloccata'); END");
  ElencaCIFCorsiEsclusi();
  EXPECT_ANY_THROW(EliminaCIFCorsiEsclusi());
  EXPECT_EQ(quoteCIFRimaste(), "1/0000 2/0000");
}

TEST_F(CIFCorsiEsclusi, TheReportReplacesAFileOfTheSameSecondInOneStep) {
  text::setClock([] { return *Date::fromParts(2026, 1, 2, 3, 4, 5); });
  const auto resoconti = cartella / "ResocontiVD";
  std::filesystem::create_directories(resoconti);
  const auto file = resoconti / "ElencoQQPPcifErrateDaRimuovere02-01-2026-03-04-05.txt";
  writeBytes(file, "precedente\r\n");
  // A second name for the old file: a replacement leaves its bytes whole, a rewrite in
  // place would cut them short.
  std::filesystem::create_hard_link(file, cartella / "copia.txt");
  SalvaTestoSuFile("ElencoQQPPcifErrateDaRimuovere", "ResocontiVD",
                   "P1 - 1 - Importo qp CIF euro 1\r\n", "avviso");
  text::setClock({});
  EXPECT_EQ(readBytes(file), "P1 - 1 - Importo qp CIF euro 1\r\n\r\n");
  EXPECT_EQ(readBytes(cartella / "copia.txt"), "precedente\r\n");
}

}  // namespace
}  // namespace vordan::testing
