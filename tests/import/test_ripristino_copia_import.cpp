// The import's safety copy put back as the user expects it: over the file the workstations
// share when the database is reached through a link (the link stays), undone a second time
// after a journal was left beside the first copy, and told as done when the database put
// back does not open.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "prova_copia_import.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "import/controllo_preliminare.h"
#include "import/copia_sicurezza_import.h"
#include "import/import_interrotto.h"
#include "platform/db/connection.h"
#include "platform/forms/scripted_runtime.h"
#include "testo_contiene.h"
#include "platform/text/atomic_replace.h"

namespace vordan::testing::ripristino_copia {
namespace {

namespace fs = std::filesystem;


class RipristinoCopiaImport : public ProvaCopiaImport {
 protected:
  // The documents of the database at `percorso`, read by a connection of its own, as a
  // workstation whose settings name that file reads them.
  static std::string documentiIn(const fs::path& percorso) {
    db::Connection propria;
    propria.open(percorso, PasswordBaseDati);
    EXPECT_EQ(propria.scalar("PRAGMA integrity_check").asString(), "ok") << percorso;
    std::string numeri;
    for (const auto& riga : database::prova::righe(propria, "SELECT ProgrGiustificativo FROM ElencoGiustif ORDER BY 1"))
      numeri += riga.at(0) + " ";
    return numeri;
  }
  // The run's start: its safety copy, and its mark when `conSegno` (a run that dies leaves
  // it; one that reached its end has taken it away).
  void iniziaImport(bool conSegno) {
    ASSERT_TRUE(import::Crea_DB_Backup(connessione(), db())) << testi();
    if (!conSegno) return;
    import::SegnoImportInCorso inCorso(db());
    ASSERT_FALSE(inCorso.Mancante());
    const std::string testo = readBytes(nomeSegno());
    inCorso.Togli();
    writeBytes(nomeSegno(), testo);
  }
};

enum class Chi { Avvio, Annullamento };

// The database kept elsewhere through a link, on this file system or another: a start after
// a killed import, and the user's undo of a finished one, put the copy over the file the link
// leads to. The link stays a link, and the shared file, read directly, is the database as it
// was before the import.
TEST_F(RipristinoCopiaImport, ThroughALinkTheSharedFileTakesTheCopyAndTheLinkStays) {
  connessione().close();
  const std::string byteIniziali = readBytes(db());
  fs::remove(db());
  const std::unique_ptr<TempFolder> altroDisco = TempFolderOnAnotherFileSystem(cartella.path());
  const TempFolder stessoDisco;
  const fs::path collegamento = cartella / "Quinterell.mdb";
  stato().gPercorsoDB = collegamento.string();

  struct Luogo {
    const char* nome;
    const TempFolder* cartella;
  };
  const Luogo luoghi[] = {{"stesso file system", &stessoDisco}, {"altro file system", altroDisco.get()}};
  for (const Luogo& luogo : luoghi) {
    if (!luogo.cartella) continue;  // the machine has no second file system
    for (const Chi chi : {Chi::Avvio, Chi::Annullamento}) {
      SCOPED_TRACE(std::string(luogo.nome) + (chi == Chi::Avvio ? ", avvio" : ", annullamento"));
      const fs::path condivisa = *luogo.cartella / "Quinterell.mdb";
      writeBytes(condivisa, byteIniziali);
      fs::remove(collegamento);
      fs::create_symlink(condivisa, collegamento);
      ApriConnessione(connessione(), ProviderJet, true);
      nuovoGiustificativo("000001");
      iniziaImport(chi == Chi::Avvio);
      const std::string copiaScritta = readBytes(condivisa.string() + "_IMPORT");
      nuovoGiustificativo("000002");  // what the import wrote
      rt.clearRecord();

      bool rimessa = false, terminato = false;
      if (chi == Chi::Avvio) {
        connessione().close();
        writeBytes(condivisa.string() + "-journal", "giornale della corsa interrotta");
        terminato = terminaProgramma([&] { rimessa = import::RipristinaImportInterrotto(db()); });
      } else {
        rimessa = import::Ripristina_DB_Backup(connessione(), db());
        EXPECT_TRUE(connessione().isOpen());
        connessione().close();
      }

      EXPECT_TRUE(rimessa) << testi();
      EXPECT_FALSE(terminato) << testi();
      EXPECT_TRUE(fs::is_symlink(collegamento)) << "the database's link became a file of its own";
      EXPECT_EQ(text::linkTarget(collegamento), condivisa);
      EXPECT_TRUE(readBytes(condivisa) == copiaScritta) << "the shared file is not the copy";
      for (const std::string coda : {"_IMPORT", "_IMPORT.in_corso", "-journal"})
        EXPECT_FALSE(fs::exists(condivisa.string() + coda)) << coda;
      EXPECT_EQ(documentiIn(condivisa), "000001 ");
      // The start tells which file it put back; the undo's caller does (the road of the undo).
      const std::string detto = "Il file ripristinato è " + condivisa.string() + ", a cui porta il collegamento " +
                                collegamento.string() + ": il collegamento resta com'era.";
      if (chi == Chi::Avvio) {
        EXPECT_EQ(rt.messages.size(), 1u) << testi();
        EXPECT_TRUE(contiene(testi(), detto)) << testi();
      } else {
        EXPECT_TRUE(rt.messages.empty()) << testi();
      }
      // A CLIENT whose settings name the shared file finds nothing between two states.
      stato().gRuoloPostazione = "CLIENT";
      EXPECT_FALSE(ImportInterrottoPresente(condivisa.string()));
      stato().gRuoloPostazione = "SERVER";
    }
  }
}

// The put-back leaves a journal found beside the copy under the copy's name. The next
// import's copy does not stand beside it: that run's undo, which the engine's check decides,
// puts its own copy back.
TEST_F(RipristinoCopiaImport, AJournalLeftBesideTheCopyDoesNotStopTheNextUndo) {
  nuovoGiustificativo("000001");
  iniziaImport(true);
  const std::string giornaleCopia = copia() + "-journal";
  const std::string giornale = giornaleInterrotto(readBytes(copia()), base.cartella.path());
  writeBytes(giornaleCopia, giornale);
  nuovoGiustificativo("000002");
  connessione().close();
  ASSERT_TRUE(import::RipristinaImportInterrotto(db())) << testi();
  ASSERT_TRUE(readBytes(giornaleCopia) == giornale) << "the put-back changed the stray journal";

  ApriConnessione(connessione(), ProviderJet, true);
  nuovoGiustificativo("000003");
  iniziaImport(false);
  EXPECT_FALSE(fs::exists(giornaleCopia)) << "the new copy stands beside the old journal";
  nuovoGiustificativo("000004");
  rt.clearRecord();

  EXPECT_TRUE(import::Ripristina_DB_Backup(connessione(), db())) << testi();
  EXPECT_TRUE(rt.messages.empty()) << testi();
  EXPECT_TRUE(connessione().isOpen());
  connessione().close();
  EXPECT_EQ(documentiIn(db()), "000001 000003 ");
}

// A database that did not open before the import is put back all the same: the undo says
// the import is undone, the database as it was, and that it does not open (its error), with
// what to do; never that the undo failed.
TEST_F(RipristinoCopiaImport, AnUndoWhoseDatabaseDoesNotOpenSaysItIsBackAndWhy) {
  connessione().close();
  const std::optional<std::string> guasta = baseDatiCheNonSiApre(readBytes(db()), base.cartella.path());
  ASSERT_TRUE(guasta) << "no page whose loss stops the opening";
  ApriConnessione(connessione(), ProviderJet, true);
  writeBytes(copia(), *guasta);
  {
    import::SegnoImportInCorso inCorso(db());  // the run's mark vouches for the copy
    ASSERT_FALSE(inCorso.Mancante());
    nuovoGiustificativo("000002");
    rt.clearRecord();

    EXPECT_TRUE(import::Ripristina_DB_Backup(connessione(), db())) << testi();
  }

  EXPECT_TRUE(readBytes(db()) == *guasta) << "the database is not the copy";
  EXPECT_FALSE(fs::exists(copia()));
  EXPECT_FALSE(connessione().isOpen());
  ASSERT_EQ(rt.messages.size(), 1u) << testi();
  const std::string& detto = rt.messages[0].text;
  EXPECT_TRUE(contiene(detto, "la base dati è stata ripristinata com'era prima dell'importazione, ma non è "
                               "possibile aprirla."))
      << detto;
  EXPECT_TRUE(contiene(detto, "Base dati: " + db())) << detto;
  EXPECT_TRUE(contiene(detto, "Salvataggio/ Recupero Dati")) << detto;
  EXPECT_FALSE(contiene(detto, "Ripristina_DB_Backup")) << detto;
}

}  // namespace
}  // namespace vordan::testing::ripristino_copia
