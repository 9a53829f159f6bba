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

const std::vector<std::string> SoloIlControlloDatiCorsi = {
    "Controllo Dati Corsi.: Confermando l'operazione, verrà effettuata una verifica sulle "
    "pratiche presenti nella base dati,\r\n al fine di accertare se è necessario procedere ad "
    "un loro aggiornamento.\r\nIl tempo necessario al controllo è proporzionale al numero di "
    "pratiche presenti.\r\n\r\n(Per alleggerire il controllo vengono escluse dallo stesso le "
    "pratiche appartenenti \r\nad anni gestione anteriori al 2008 e quelle il cui rendiconto "
    "risulta già Trasmesso.\r\n(Nella scheda Impostazione Criteri, in fase di selezione di una "
    "pratica, l'applicativo \r\ninformerà comunque sulla necessità di riscaricare la pratica "
    "selzionata).\r\n\r\nProcedere ora al controllo?",
    "Pratovel 2001: Controllo effettuato, non risultano pratiche da aggiornare a causa della "
    "nuova struttura della base dati."};

// After the installation and the downloads the data call for no notice: every start asks
// whether to check the course data, and the check finds every dossier current. The
// reference tables came with the downloads.
TEST_F(SecondaPartenza, AfterTheDownloadsTheNextStartOnlyAsksForTheCourseDataCheck) {
  ASSERT_NO_FATAL_FAILURE(primoAvvioConPratiche());
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  EXPECT_TRUE(fs::exists(demo() / "backup.001"));
  EXPECT_TRUE(fs::exists(demo() / "001.lst"));
  EXPECT_EQ(notizie(), SoloIlControlloDatiCorsi);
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
  EXPECT_EQ(notizie(), SoloIlControlloDatiCorsi);
}

}  // namespace
}  // namespace vordan::percorsi
