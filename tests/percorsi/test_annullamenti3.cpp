// The ordinary import of the program's own export over the same rows, one overwrite answered
// No (the first, one in the middle, the last), then the undo the closing offers: the
// database is the one before the import, row for row, the safety copy is consumed, nothing
// else is left in the folder, one message tells the undo, and the same file imports again.
// And with the database and the settings kept elsewhere through links: the undo and the
// next start leave the links as they are and the shared file as it was before the import.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "core/stato_globale.h"
#include "esportazione.h"
#include "quote.h"

namespace vordan::percorsi {
namespace {

enum class Quale { Prima, InMezzo, Ultima };

class AnnullamentoImport : public Percorso, public ::testing::WithParamInterface<Quale> {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    primaDelPrimoAvvio();
    const PraticaDemo p = praticheDemo().front();
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(p));
    ASSERT_NO_FATAL_FAILURE(praticaConDocumentiEQuote(*this));
    file = esporta(*this, demo() / "uscita");
    ASSERT_TRUE(fs::exists(file));
  }
  // What the user does to the demo folder before its first start.
  virtual void primaDelPrimoAvvio() {}
  // Every row the import may touch, remaining amounts and numbers included.
  Righe tutto() {
    Righe r;
    for (const char* sql : {"SELECT * FROM ElencoGiustif ORDER BY ProgrGiustificativo",
                            "SELECT * FROM GiustifCorsi ORDER BY 1, 2, 3, 4, 5",
                            "SELECT * FROM GiustifSede ORDER BY 1, 2, 3, 4",
                            "SELECT * FROM Trasmessi"}) {
      const Righe t = righe(sql);
      r.insert(r.end(), t.begin(), t.end());
      r.push_back({"--"});
    }
    return r;
  }
  // The program folder's files, but the journal the open connection keeps as it likes.
  std::set<std::string> cartella() const {
    std::set<std::string> nomi;
    for (const auto& e : fs::directory_iterator(demo()))
      if (e.path().filename().string().find("-journal") == std::string::npos)
        nomi.insert(e.path().filename().string());
    return nomi;
  }
  // The import of the file through the menu's window; every overwrite question is answered
  // by `risposta`, given the question's number in the run; the log is written over after
  // the first.
  void importaFile() {
    istruisciLogImport(*this, {.logEsistente = importazioni++ > 0});
    domanda = 0;
    scriptato().queueOpenFile(file.string());
    inFinestra("ImportaEsporta", [this](forms::Form& menu) {
      inFinestra("Importa", [](forms::Form& f) {
        prova::clicca(f, "cmdImport");
        if (f.isLoaded()) prova::clicca(f, "cmdEsci");
      });
      prova::clicca(menu, "CmdImporta");
      prova::clicca(menu, "cmdEsci");
    });
    premiComando("cmdImportaEsporta");
  }
  void rispondiSempre() {
    inOgniFinestra("frmOpzioniImport", [this](forms::Form& f) { prova::clicca(f, risposta(domanda++)); });
  }
  std::function<const char*(int)> risposta = [](int) { return "CmdSI"; };
  int domanda = 0;
  int importazioni = 0;
  int domande() {
    const auto e = eventi();
    return static_cast<int>(std::count(e.begin(), e.end(), "[frmOpzioniImport]"));
  }
  fs::path file;
};

TEST_P(AnnullamentoImport, NoAtOneOverwriteThenTheUndoLeavesTheDatabaseAsBefore) {
  // The file over its own rows, every overwrite taken: the count of the questions, and the
  // database every later run must come back to.
  rispondiSempre();
  ASSERT_NO_FATAL_FAILURE(importaFile());
  const int n = domande();
  ASSERT_GE(n, 3) << ::testing::PrintToString(eventi());
  const Righe prima = tutto();
  // The safety copy of that run stays until the next one replaces it; the undo consumes it.
  std::set<std::string> nomi = cartella();
  ASSERT_EQ(nomi.erase(fs::path(stato().gPercorsoDB + "_IMPORT").filename().string()), 1u);
  const fs::path log = fs::path(file).replace_extension(".log");
  rt.clearRecord();

  const int k = GetParam() == Quale::Prima ? 0 : GetParam() == Quale::InMezzo ? n / 2 : n - 1;
  risposta = [k](int i) { return i == k ? "CmdNO" : "CmdSI"; };
  rispondi("Si desidera annullare l'importazione?", forms::Answer::Yes);
  ASSERT_NO_FATAL_FAILURE(importaFile());
  EXPECT_EQ(domande(), 2 * n) << ::testing::PrintToString(eventi());
  const auto dette = notizie();
  EXPECT_EQ(std::count(dette.begin(), dette.end(), "Importazione: L'importazione è stata annullata correttamente."), 1)
      << ::testing::PrintToString(dette);
  EXPECT_EQ(tutto(), prima);
  EXPECT_FALSE(fs::exists(stato().gPercorsoDB + "_IMPORT"));
  EXPECT_EQ(cartella(), nomi);
  const std::string testoLog = testing::readBytes(log);
  // The log names the row the answer kept out.
  EXPECT_NE(testoLog.find("Non importato per scelta utente."), std::string::npos) << testoLog;

  // The same file again, every overwrite taken: no row refused, nothing to undo.
  rt.clearRecord();
  risposta = [](int) { return "CmdSI"; };
  ASSERT_NO_FATAL_FAILURE(importaFile());
  EXPECT_FALSE(mostrato("Sono state scartate")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(tutto(), prima);
}

// The database and the settings moved to a folder of their own, the demo folder's names
// made links to them: the one file several workstations share, as a user sets it up.
class AnnullamentoImportCollegato : public AnnullamentoImport {
 protected:
  void primaDelPrimoAvvio() override {
    for (const char* nome : {"Quinterell.mdb", "Vordan.INI"}) {
      fs::rename(demo() / nome, condivisa / nome);
      fs::create_symlink(condivisa / nome, demo() / nome);
    }
  }
  // The shared file read directly, as a workstation whose settings name it reads it.
  std::string integrita() {
    db::Connection diretta;
    diretta.open(condivisa / "Quinterell.mdb", PasswordBaseDati);
    return diretta.scalar("PRAGMA integrity_check").asString();
  }
  testing::TempFolder condivisa;
};

TEST_F(AnnullamentoImportCollegato, TheUndoAndTheNextStartLeaveTheLinksAndTheSharedFileAsBefore) {
  rispondiSempre();
  ASSERT_NO_FATAL_FAILURE(importaFile());
  const Righe prima = tutto();
  const char* const documenti = "SELECT * FROM ElencoGiustif ORDER BY ProgrGiustificativo";
  const Righe documentiPrima = righe(documenti);
  rt.clearRecord();

  risposta = [](int i) { return i == 0 ? "CmdNO" : "CmdSI"; };
  rispondi("Si desidera annullare l'importazione?", forms::Answer::Yes);
  ASSERT_NO_FATAL_FAILURE(importaFile());
  const std::string detto = "Importazione: L'importazione è stata annullata correttamente.\r\nIl file ripristinato è " +
                            (condivisa / "Quinterell.mdb").string() + ", a cui porta il collegamento " +
                            (demo() / "Quinterell.mdb").string() + ": il collegamento resta com'era.";
  const auto dette = notizie();
  EXPECT_EQ(std::count(dette.begin(), dette.end(), detto), 1) << ::testing::PrintToString(dette);
  for (const char* nome : {"Quinterell.mdb", "Vordan.INI"})
    EXPECT_TRUE(fs::is_symlink(demo() / nome)) << nome << " is no longer a link";
  EXPECT_FALSE(fs::exists(condivisa / "Quinterell.mdb_IMPORT"));
  EXPECT_EQ(tutto(), prima);

  // The next start works on the shared file: its course data check is its own to make.
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  esci();
  for (const char* nome : {"Quinterell.mdb", "Vordan.INI"})
    EXPECT_TRUE(fs::is_symlink(demo() / nome)) << nome << " is no longer a link";
  EXPECT_EQ(righe(documenti), documentiPrima);
  EXPECT_EQ(integrita(), "ok");
}

INSTANTIATE_TEST_SUITE_P(Domanda, AnnullamentoImport,
                         ::testing::Values(Quale::Prima, Quale::InMezzo, Quale::Ultima),
                         [](const auto& info) {
                           return info.param == Quale::Prima     ? std::string("First")
                                  : info.param == Quale::InMezzo ? std::string("Middle")
                                                                 : std::string("Last");
                         });

}  // namespace
}  // namespace vordan::percorsi
