// The first start's last step: once the dossier whose directive asks for the CIF choice is
// downloaded, the main window that comes back fills the dossiers' choice table from the
// archive, after a copy of the database, and says so in three notices, this once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "percorso.h"
#include "pratica_demo.h"

namespace vordan::percorsi {
namespace {

class AllineamentoCif : public Percorso {};

TEST_F(AllineamentoCif, TheFlatRateDossiersDownloadFillsTheChoiceTableOnceWithItsThreeNotices) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(scarica(praticaDemo("2001/0203")));
  const std::vector<std::string> messaggi = notizie();
  ASSERT_EQ(messaggi.size(), 4u) << ::testing::PrintToString(messaggi);
  EXPECT_EQ(messaggi[0], "Rilascio pratiche: Pratica acquisita correttamente.");
  EXPECT_EQ(messaggi[1],
            "Aggiornamento base dati: Verrà ora effettuato l'aggiornamento della nuova tabella "
            "SceltaPraticheCIF\r\nTale aggiornamento deve essere effettuato in modalità mono-utenza.\r\n"
            "Assicurarsi che nessuna altra postazione sia connessa alla base dati.");
  // The copy is named in the notice, and is there.
  const std::string copia = "Pratovel 2001: E' stata creata una copia di back up della base dati (";
  ASSERT_EQ(messaggi[2].rfind(copia, 0), 0u) << messaggi[2];
  EXPECT_TRUE(fs::exists(messaggi[2].substr(copia.size(), messaggi[2].size() - copia.size() - 1))) << messaggi[2];
  EXPECT_EQ(messaggi[3], "Allineamento scelta gestione CIF centrale.: Aggiornamento effettuato con successo.");
  EXPECT_EQ(righe("SELECT NumPratica, ForfaitCIF FROM ConvenzioneSceltaCIFAnnualita"),
            (Righe{{"2001/0203", "S"}}));

  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(scarica(praticaDemo("2001/0405")));
  for (const std::string& m : notizie())
    EXPECT_EQ(m.find("SceltaPraticheCIF"), std::string::npos) << m;
}

}  // namespace
}  // namespace vordan::percorsi
