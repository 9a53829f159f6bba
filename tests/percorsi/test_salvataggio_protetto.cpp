// The backup window with a name typed that is a file of the installation or of the user's:
// the settings file is refused with a message that names it, nothing in the program folder
// touched, and the program ends and starts again on its settings; the downloaded CUP list
// gets its archive beside it and stays as it was.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "avvisi_avvio.h"
#include "core/stato_globale.h"
#include "manutenzione.h"
#include "percorso.h"

namespace vordan::percorsi {
namespace {

// Every file under the program folder by its bytes.
std::map<std::string, std::string> contenutoCartella(const fs::path& cartella) {
  std::map<std::string, std::string> file;
  for (const auto& voce : fs::recursive_directory_iterator(cartella))
    if (voce.is_regular_file()) file[fs::relative(voce.path(), cartella).string()] = testing::readBytes(voce.path());
  return file;
}

// The messages among what the user met from the `da`-th event on.
std::vector<std::string> messaggiDa(const std::vector<std::string>& eventi, std::size_t da) {
  std::vector<std::string> messaggi;
  for (std::size_t i = da; i < eventi.size(); ++i)
    if (eventi[i].front() != '[' && eventi[i].rfind("? ", 0) != 0) messaggi.push_back(eventi[i]);
  return messaggi;
}

class SalvataggioProtetto : public Percorso {};

TEST_F(SalvataggioProtetto, TheSettingsFileTypedAsTheBackupIsRefusedAndTheProgramKeepsItsSettings) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  // A first backup into the program folder: the box's folder is the program folder from now on.
  ASSERT_NO_FATAL_FAILURE(salvaBackup(*this, demo() / "QUINTERELL.zip"));
  ASSERT_TRUE(mostrato("Backup eseguito con successo.")) << ::testing::PrintToString(notizie());

  rt.clearRecord();
  const std::string rifiuto = "Errore: Il file di backup non può essere il file delle impostazioni del programma (" +
                              (demo() / "Vordan.INI").string() + "): scegliere un altro nome.";
  finestraBackup(*this, 0, [&](forms::Form& f) {
    for (const std::string& digitato : {std::string("Vordan.INI"), (demo() / "vordan.ini").string()}) {
      SCOPED_TRACE(digitato);
      const auto prima = contenutoCartella(demo());
      digita(f, "txtFileBak", digitato);
      prova::clicca(f, "cmdConfermaBak");
      EXPECT_TRUE(contenutoCartella(demo()) == prima);
    }
  });
  EXPECT_EQ(notizie(), (std::vector<std::string>{rifiuto, rifiuto}));

  // The exit shows nothing (no missing provider), and the next start asks none of the first
  // installation's questions: its course data check comes first, and the download menu of
  // a database with no dossier yet.
  const std::size_t primaDellUscita = eventi().size();
  istruisciMenuScaricoLasciato();
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  const std::vector<std::string> messaggi = messaggiDa(eventi(), primaDellUscita);
  ASSERT_GE(messaggi.size(), ControlloDatiCorsi.size());
  EXPECT_EQ(std::vector<std::string>(messaggi.begin(), messaggi.begin() + ControlloDatiCorsi.size()),
            ControlloDatiCorsi);
  EXPECT_EQ(stato().gOperatore, "1234");
}

TEST_F(SalvataggioProtetto, TheCupListTypedAsTheBackupGetsItsArchiveAndStays) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  const fs::path listaCup = demo() / "CodiceCUP.txt";
  const std::string elenco = "#4711#Corso di prova#8812#Operazione di prova#E12F34000010007#\r\n";
  testing::writeBytes(listaCup, elenco);

  rt.clearRecord();
  finestraBackup(*this, 0, [&](forms::Form& f) {
    digita(f, "txtFileBak", listaCup.string());
    prova::clicca(f, "cmdConfermaBak");
  });
  EXPECT_EQ(notizie().size(), 1u) << ::testing::PrintToString(notizie());
  EXPECT_TRUE(mostrato("Backup eseguito con successo.")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(fs::is_regular_file(listaCup) ? testing::readBytes(listaCup) : "(gone)", elenco);
  EXPECT_TRUE(fs::is_regular_file(demo() / "CodiceCUP.zip"));
}

}  // namespace
}  // namespace vordan::percorsi
