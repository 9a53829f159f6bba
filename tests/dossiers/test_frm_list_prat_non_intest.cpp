// The list of another lead operator's dossiers against the stand-in server: its own list
// service, the token in the download, only the operator's activities loaded, a bare
// "ERRORE" refused, and the token asked before any test server.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dossiers/frm_list_prat_non_intest.h"
#include "mondo_lista_pratiche.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;

class FrmListPratNonIntestDalServer : public MondoListaPratiche {
 protected:
  void SetUp() override {
    MondoListaPratiche::SetUp();
    // This turns on client-company handling in the directive, which the download below must still
    // skip.
    esegui("UPDATE Direttiva SET GestioneCommittenti = 'S'");
    esegui("INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione, "
           "CostoIndirettoFunzionamento) VALUES ('F', 13, '2007', 'S')");
    // The list service for this window returns a single dossier, 2007/0203.
    fixtureFile("operatori/A_1234/non_intest_listapratiche.txt", "#13#,#2007#,#2007/0203#\r\nEOF\r\n");
  }
  void pratica(const std::string& testo) {
    // The dossier number's slash becomes a dash in the fixture folder name.
    fixtureFile("pratiche/2007-0203/datipratiche.txt", testo);
  }
};

TEST_F(FrmListPratNonIntestDalServer, OnlyTheOperatorsActivitiesOfTheLeadsDossierAreLoaded) {
  // Only activity 1 ends up in Corsi; activities 2 and 3 are left out. The CodiceCUP.txt part is
  // split out to the folder but never loaded.
  pratica("corsi.txt\r\n" + RigaAttivita("1", "2007/0203", "A1234-001") + "\r\n" +
          RigaAttivita("2", "2007/0203", "B77-002") + "\r\n" +
          RigaAttivita("3", "2007/0203", "A1234") + "\r\n\r\n"
          "CodiceCUP.txt\r\n#1#,#x#,#77#,#Operazione#,#CUP0203#\r\n\r\nEOF\r\n");
  avvia();
  confermaCredenziali();
  scarica(0);
  dossiers::MostraFrmListPratNonIntest();

  EXPECT_EQ(righeLista, (std::vector<std::string>{"13 - 2007 - 2007/0203"}));
  // No client-company request, though the directive has them.
  ASSERT_NO_FATAL_FAILURE(attendiListaEScarico("non_intest_listapratiche.jsp", "2007/0203"));

  EXPECT_EQ(righe("SELECT IdAttivita, CodiceCUP FROM Corsi"),
            (database::prova::Righe{{"1", "NULL"}}));
  EXPECT_TRUE(fs::exists(cartella / "CodiceCUP.txt"));  // not this window's to load
  ASSERT_NO_FATAL_FAILURE(attendiAcquisita());
  EXPECT_FALSE(rimastaAperta);
  EXPECT_EQ(rt.modalForms, (std::vector<std::string>{"FrmPwd", "FrmListPratNonIntest"}));
}

TEST_F(FrmListPratNonIntestDalServer, AReplyWithERROREAnywhereIsRefused) {
  // The reply carries "ERRORE" inside a record line rather than as the whole reply.
  pratica("corsi.txt\r\n#1#,#ERRORE nella riga#\r\n\r\nEOF\r\n");
  avvia();
  confermaCredenziali();
  scarica(0);
  dossiers::MostraFrmListPratNonIntest();

  const forms::RecordedMessage* errore = messaggio("AGGIORNAMENTO DB");
  ASSERT_NE(errore, nullptr);
  // The message shows the reply from the word ERRORE to its end.
  EXPECT_EQ(errore->text, "ERRORE nella riga#\r\n\r\nEOF\r\n");
  EXPECT_EQ(errore->icon, forms::Icon::Critical);
  EXPECT_EQ(messaggio("Rilascio pratiche"), nullptr);
  EXPECT_TRUE(righe("SELECT * FROM Corsi").empty());
  EXPECT_FALSE(fs::exists(cartella / "corsi.txt"));
  EXPECT_FALSE(rimastaAperta);
}

TEST_F(FrmListPratNonIntestDalServer, AMissingTokenStopsTheListBeforeAnyTestServerIsAsked) {
  avvia();
  identitaSenzaToken();
  confermaCredenziali();
  dossiers::MostraFrmListPratNonIntest();

  // No input was asked for, unlike the own-dossier list: the missing token stops this window
  // before any test server prompt.
  EXPECT_TRUE(rt.inputs.empty());
  attendiAutenticazioneNonRiuscita();
}

}  // namespace
}  // namespace vordan::testing
