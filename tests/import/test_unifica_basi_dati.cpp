// The developers' merge: the sources of the folder appended to the target, each with its
// dossier; a source listing several dossiers keeps the previous one; a source that cannot be
// merged is named and leaves the target as it was before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "core/connessioni.h"
#include "import/unifica_basi_dati.h"
#include "platform/db/connection.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using forms::Answer;

// Builds a merge folder under the test's temporary folder: sources come from fonte, the target
// from preparaDestinazione, and nellaDestinazione reopens the target after each merge to read what
// it holds.
class Unificazione : public ProgrammaDiProva {
 protected:
  // Both paths hang off the one folder passed to UnificaBasiDati, so the merge finds its sources
  // and its target from that single argument.
  fs::path fonti() const { return cartella.path() / import::CartellaBasiDatiDaUnire; }
  fs::path destinazione() const { return cartella.path() / import::FileBaseDatiComplessiva; }

  // A source with one document charged to one activity of each dossier given.
  void fonte(const std::string& nome, const std::vector<std::string>& pratiche) {
    fs::create_directories(fonti());
    const fs::path percorso = fonti() / nome;
    // Each source starts as a copy of the current database, so it has that database's password and
    // tables.
    database::prova::copiaBaseDatiCorrente(percorso);
    db::Connection c;
    c.open(percorso, PasswordBaseDati);
    c.execute("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1, 'Ente')");
    // Descrizione holds the source's file name, so each ElencoGiustif row in the target shows
    // which source it came from.
    c.execute("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
              " TipoGiustif, CostoIndirettoFunzionamento, Descrizione, ImportoTotaleEuro)"
              " VALUES ('A', 1, '000001', '9999', 1, 'N', ?1, 100)",
              {nome});
    // Activity ids restart at 1 in every source, which is why P1 and P4 both end up with
    // IdAttivita 1 in the target.
    long id = 1;
    for (const auto& pratica : pratiche) {
      c.execute("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, CodDiret,"
                " AnnGest, NumPratica) VALUES (?1, 'A', 1, '1', 5, '2008', ?2)",
                {id, pratica});
      // Every activity gets a charge of the same document, so a source with two dossiers adds two
      // GiustifCorsi rows.
      c.execute("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita,"
                " CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, QuotaParte, AnnualitaCif)"
                " VALUES ('A', 1, '000001', ?1, 'b', 1, 10, 0, '9999')",
                {id});
      ++id;
    }
  }

  // The target: Corsi as the sources', the other tables with the dossier first.
  void preparaDestinazione() {
    // The model is only a schema source: its tables are copied empty into the target.
    const fs::path modello = cartella.path() / "modello.mdb";
    database::prova::copiaBaseDatiCorrente(modello);
    db::Connection t;
    // The target is created with no password and opened exclusively while its tables are built.
    t.open(destinazione(), "", db::Mode::Exclusive, db::Create::IfMissing);
    t.execute("ATTACH DATABASE ?1 AS m KEY ?2", {modello.string(), std::string(PasswordBaseDati)});
    // WHERE 0 copies the columns and no rows; NumPratica is prepended to the three document
    // tables, while Corsi keeps the sources' layout, which already has NumPratica.
    t.execute("CREATE TABLE Corsi AS SELECT * FROM m.Corsi WHERE 0;"
              "CREATE TABLE ElencoGiustif AS SELECT '' AS NumPratica, * FROM m.ElencoGiustif WHERE 0;"
              "CREATE TABLE GiustifCorsi AS SELECT '' AS NumPratica, * FROM m.GiustifCorsi WHERE 0;"
              "CREATE TABLE GiustifSede AS SELECT '' AS NumPratica, * FROM m.GiustifSede WHERE 0;"
              "DETACH DATABASE m");
  }

  Righe nellaDestinazione(const std::string& sql) {
    db::Connection t;
    t.open(destinazione(), "");
    return database::prova::righe(t, sql);
  }
};

TEST_F(Unificazione, OgniFonteSiAccodaConLaSuaPratica) {
  preparaDestinazione();
  fonte("a.mdb", {"P1"});
  fonte("b.mdb", {"P2", "P3"});  // two dossiers: "alt!", and the previous source's dossier
  fonte("c.mdb", {"P4"});
  rt.queueAnswer(Answer::Yes);
  import::UnificaBasiDati(cartella.path());

  ASSERT_EQ(rt.messages.size(), 3u);
  EXPECT_EQ(rt.messages[0].text, import::DomandaUnificazione);
  EXPECT_EQ(rt.messages[0].title, import::TitoloUnificazione);
  EXPECT_EQ(rt.messages[1].text, "alt!");
  EXPECT_EQ(rt.messages[2].text, import::MsgUnificazioneUltimata);
  // No Corsi rows come from b.mdb: its P2 and P3 activities are absent from the target.
  EXPECT_EQ(nellaDestinazione("SELECT NumPratica, IdAttivita FROM Corsi ORDER BY 1, 2"),
            (Righe{{"P1", "1"}, {"P4", "1"}}));
  // b.mdb's document is filed under P1, the dossier of the source merged before it.
  EXPECT_EQ(nellaDestinazione("SELECT NumPratica, Descrizione FROM ElencoGiustif ORDER BY 2"),
            (Righe{{"P1", "a.mdb"}, {"P1", "b.mdb"}, {"P4", "c.mdb"}}));
  // b.mdb's two charges keep their own ids 1 and 2, both under P1.
  EXPECT_EQ(nellaDestinazione("SELECT NumPratica, IdAttivita FROM GiustifCorsi ORDER BY 1, 2"),
            (Righe{{"P1", "1"}, {"P1", "1"}, {"P1", "2"}, {"P4", "1"}}));
}

TEST_F(Unificazione, UnaFonteNonUnibileSiNominaEFermaLUnificazione) {
  preparaDestinazione();
  fonte("a.mdb", {"P1"});
  fs::create_directories(fonti());
  // A text file among the sources, so opening it as a database fails.
  writeBytes(fonti() / "b.txt", "non sono una base dati");
  fonte("c.mdb", {"P4"});
  rt.queueAnswer(Answer::Yes);
  import::UnificaBasiDati(cartella.path());

  // Only the question and the error are shown; no completion message follows.
  ASSERT_EQ(rt.messages.size(), 2u);
  // rfind at position 0 checks that the message starts with the file's path followed by CRLF.
  EXPECT_EQ(rt.messages[1].text.rfind((fonti() / "b.txt").string() + "\r\n", 0), 0u)
      << rt.messages[1].text;
  EXPECT_EQ(rt.messages[1].icon, forms::Icon::Critical);
  // Only a.mdb's row is present: nothing from b.txt and nothing from c.mdb.
  EXPECT_EQ(nellaDestinazione("SELECT NumPratica FROM ElencoGiustif"), (Righe{{"P1"}}));
}

TEST_F(Unificazione, SenzaConfermaOSenzaFontiNonCambiaNulla) {
  preparaDestinazione();
  fonte("a.mdb", {"P1"});
  rt.queueAnswer(Answer::No);
  import::UnificaBasiDati(cartella.path());
  // Answering No leaves only the question on record.
  EXPECT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(nellaDestinazione("SELECT count(*) FROM ElencoGiustif"), (Righe{{"0"}}));

  // An empty folder: the target is opened and closed, and the end is told.
  fs::remove_all(fonti());
  fs::create_directories(fonti());
  // Clearing the record restarts the message count for the second run.
  rt.clearRecord();
  rt.queueAnswer(Answer::Yes);
  import::UnificaBasiDati(cartella.path());
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].text, import::MsgUnificazioneUltimata);
}

}  // namespace
}  // namespace vordan::testing
