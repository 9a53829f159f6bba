// The exit and the next start of the demo after the first run: the exit copy, and a start
// that shows exactly the notices the data call for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stato_globale.h"
#include "avvisi_avvio.h"
#include "percorso.h"

namespace vordan::percorsi {
namespace {

class SecondaPartenza : public Percorso {};

// The downloads bring 2001/0203, whose directive asks for the CIF choice: the start checks
// it too.
std::vector<std::string> avvisiDopoGliScarichi() {
  std::vector<std::string> avvisi = ControlloDatiCorsi;
  avvisi.insert(avvisi.end(), ControlloSceltaCIF.begin(), ControlloSceltaCIF.end());
  return avvisi;
}

// After the installation and the downloads the data call for no other notice: every start
// asks whether to check the course data, and the check finds every dossier current; the
// flat-rate dossier's choice is checked and found aligned. The reference tables came with
// the downloads.
TEST_F(SecondaPartenza, AfterTheDownloadsTheNextStartOnlyAsksForTheCourseDataAndCIFChecks) {
  ASSERT_NO_FATAL_FAILURE(primoAvvioConPratiche());
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  EXPECT_TRUE(fs::exists(demo() / "backup.001"));
  EXPECT_TRUE(fs::exists(demo() / "001.lst"));
  EXPECT_EQ(notizie(), avvisiDopoGliScarichi());
  EXPECT_EQ(stato().gOperatore, "1234");
}

// A dossier chosen before the exit is the working dossier of the next start.
TEST_F(SecondaPartenza, TheChosenDossierIsTheWorkingOneOfTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(primoAvvioConPratiche());
  const PraticaDemo p = praticheDemo().front();
  ASSERT_NO_FATAL_FAILURE(scegli(p));
  ASSERT_EQ(stato().gNumPratica, p.numPratica) << ::testing::PrintToString(notizie());
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  EXPECT_EQ(stato().gNumPratica, p.numPratica);
  EXPECT_TRUE(stato().gPraticaCaricata);
  EXPECT_EQ(notizie(), avvisiDopoGliScarichi());
}

}  // namespace
}  // namespace vordan::percorsi
