// The exit and the next start of the demo after the first run: the exit copy, and a start
// that shows exactly the notices the data call for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stato_globale.h"
#include "percorso.h"

namespace vordan::percorsi {
namespace {

class SecondaPartenza : public Percorso {};

// After the installation and the downloads, nothing in the data calls for a notice: the
// reference tables came with the downloads and the dossiers are current.
TEST_F(SecondaPartenza, AfterTheDownloadsTheNextStartShowsNoNotice) {
  ASSERT_NO_FATAL_FAILURE(primoAvvioConPratiche());
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  EXPECT_TRUE(fs::exists(demo() / "backup.001"));
  EXPECT_TRUE(fs::exists(demo() / "001.lst"));
  EXPECT_EQ(notizie(), std::vector<std::string>{});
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
  EXPECT_EQ(notizie(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vordan::percorsi
