// The safety copies of the database file: names, messages, replacement of an earlier copy,
// and failures that keep every existing file.
#include <gtest/gtest.h>

#include "base_dati_installata.h"
#include "core/connessioni.h"
#include "core/copie_sicurezza.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/text/clock.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using forms::Icon;

class CopieSicurezza : public ConBaseDatiInstallata {
 protected:
  // The clock is fixed in SetUp and restored in TearDown before the base teardown, so dated names
  // and stamps are predictable.
  void SetUp() override {
    ConBaseDatiInstallata::SetUp();
    text::setClock([] { return *Date::fromParts(2026, 12, 10, 14, 5, 9); });
  }
  void TearDown() override {
    text::setClock({});
    ConBaseDatiInstallata::TearDown();
  }
  void aggiungiOperatore(int codice) {
    connessione().execute("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', ?1)", {codice});
  }
};

TEST_F(CopieSicurezza, CreaDBBackupNamesTheCopyAndReplacesTheEarlierOne) {
  const std::string copia = percorso.string() + "_365";
  ConnettiDB("ADO");
  for (int giro = 1; giro <= 2; ++giro) {
    SCOPED_TRACE(giro);
    aggiungiOperatore(giro);
    rt.clearRecord();
    // Each round adds a row and then copies. The second copy must equal the current file, which
    // proves that it replaced the first. The connection is left open in exclusive mode.
    EXPECT_TRUE(Crea_DB_Backup(stato().gPercorsoDB));
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, "E' stata creata una copia di back up della base dati (" + copia + ")");
    EXPECT_EQ(rt.messages[0].title, forms::defaultTitle());
    EXPECT_EQ(rt.messages[0].icon, Icon::None);
    ASSERT_TRUE(connessione().isOpen());
    EXPECT_EQ(connessione().mode(), db::Mode::Exclusive);
    connessione().close();
    EXPECT_EQ(readBytes(copia), readBytes(percorso));
    ConnettiDB("ADO");
  }
  // A database path without an extension gets only "_" and the stamp.
  connessione().close();
  // For a path with no extension, the copy name is the path plus "_365".
  fs::copy_file(percorso, cartella / "Quinterell");
  stato().gPercorsoDB = (cartella / "Quinterell").string();
  EXPECT_TRUE(Crea_DB_Backup(stato().gPercorsoDB));
  EXPECT_TRUE(fs::exists(cartella / "Quinterell_365"));
}

TEST_F(CopieSicurezza, AFailedCopyKeepsTheEarlierCopyAndReopensTheConnection) {
  const fs::path copia = percorso.string() + "_365";
  writeBytes(copia, "copia precedente");
  // With the earlier copy read-only, the call returns false and shows a critical error 70. The old
  // copy keeps its bytes, and the connection is still reopened in exclusive mode.
  fs::permissions(copia, fs::perms::owner_read);  // marked read-only: it cannot be replaced
  ConnettiDB("ADO");
  EXPECT_FALSE(Crea_DB_Backup(stato().gPercorsoDB));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Crea_DB_Backup - 70 - ", 0), 0u) << rt.messages[0].text;
  EXPECT_EQ(rt.messages[0].title, "Vordan");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  EXPECT_EQ(readBytes(copia), "copia precedente");
  ASSERT_TRUE(connessione().isOpen());
  EXPECT_EQ(connessione().mode(), db::Mode::Exclusive);
}

TEST_F(CopieSicurezza, CreaDBBackupOfAFileInUseReportsIt) {
  db::Connection altra;
  // A shared connection from elsewhere makes the copy fail with error 3045. The exclusive
  // reopening that follows throws FileInUse out of Crea_DB_Backup.
  altra.open(percorso, PasswordBaseDati);  // another workstation
  const std::string byte = readBytes(percorso);
  // The copy is refused, and so is the exclusive reopening, which reaches the caller.
  try {
    Crea_DB_Backup(stato().gPercorsoDB);
    ADD_FAILURE() << "the reopening should have failed";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.number(), db::errors::FileInUse);
  }
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Crea_DB_Backup - 3045 - ", 0), 0u) << rt.messages[0].text;
  EXPECT_FALSE(fs::exists(percorso.string() + "_365"));
  EXPECT_EQ(readBytes(percorso), byte);
}

TEST_F(CopieSicurezza, CreaBackupDBVersioneWritesADatedCopyInTheProgramFolder) {
  // The name is the program name and the frozen clock's day, month, year and time, then
  // "_365.MDB", placed in the program folder.
  const fs::path copia = cartella / "Vordan_10122026_140509_365.MDB";
  for (int giro = 1; giro <= 2; ++giro) {  // twice in the same second: the second replaces
    SCOPED_TRACE(giro);
    ConnettiDB("ADO");
    aggiungiOperatore(giro);
    connessione().close();
    rt.clearRecord();
    // Both rounds fall in the same frozen second, so the second copy overwrites the first, and
    // each time it must equal the database.
    CreaBackupDBVersione("Vordan");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text,
              "E' stata creata una copia di back up della base dati \r\n\r\n" + copia.string());
    EXPECT_EQ(rt.messages[0].title, forms::defaultTitle());
    EXPECT_EQ(readBytes(copia), readBytes(percorso));
  }
}

TEST_F(CopieSicurezza, CreaBackupDBVersioneReportsAFailureAndGoesOn) {
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
  };
  db::Connection altra;
  const Caso casi[] = {
      {"database missing", [&] { stato().gPercorsoDB = (cartella / "Manca.mdb").string(); }},
      {"database in use", [&] { altra.open(percorso, PasswordBaseDati); }},
      {"not a database",
       [&] {
         writeBytes(cartella / "Testo.mdb", "non sono una base dati");
         stato().gPercorsoDB = (cartella / "Testo.mdb").string();
       }},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    rt.clearRecord();
    // The path is reset every round because two cases point it at another file.
    stato().gPercorsoDB = percorso.string();
    caso.prepara();
    const std::string prima = fs::exists(stato().gPercorsoDB) ? readBytes(stato().gPercorsoDB) : "";
    CreaBackupDBVersione("Vordan");
    // Closed straight after the call, so the in-use case releases the file before the checks and
    // the next case.
    altra.close();
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_FALSE(rt.messages[0].text.empty());
    EXPECT_EQ(rt.messages[0].text.find("E' stata creata"), std::string::npos);
    // Each failure shows one message that is not the success text, creates no dated copy and
    // leaves the source file as it was.
    EXPECT_FALSE(fs::exists(cartella / "Vordan_10122026_140509_365.MDB"));
    EXPECT_EQ(fs::exists(stato().gPercorsoDB) ? readBytes(stato().gPercorsoDB) : "", prima);
  }
}

}  // namespace
}  // namespace vordan::testing
