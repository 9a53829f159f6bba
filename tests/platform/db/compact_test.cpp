/*
 * Compacts a closed, keyed database file in place and checks what survives: the rows, the stored
 * query, the relation with its delete trigger, the counter's sequence, a link to the file and the
 * file's permissions. The fixture builds a file with much free space and then closes it, because
 * compaction refuses a file in use. A fail hook throws or damages the copy at the named steps
 * "compact:exported" and "compact:verified". In each such case the original file must stay byte
 * for byte as it was, and no temporary file may be left behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "db_fixture.h"
#include "platform/db/compact.h"
#include "platform/db/failpoint.h"
#include "platform/db/structure.h"

namespace vordan::db::testing {
namespace {

namespace fs = std::filesystem;
using vordan::testing::readBytes;

// A closed database with a relation, a stored query, a counter and much free space.
class Compaction : public ::testing::Test {
 protected:
  void SetUp() override {
    createTable(f.db, {"Doc", {col("Id", JetType::Counter), col("Testo", JetType::Text, 200)}, {}});
    createTable(f.db, {"Quota", {col("IdDoc", JetType::Long), col("Valore", JetType::Double)}, {}});
    createRelation(f.db, {"DocQuota", "Doc", "Quota", {{"Id", "IdDoc"}}, true, false, true});
    createQuery(f.db, {"QryDoc", {"Doc.Testo"}, "SELECT Testo FROM Doc"});
    {
      Transaction unit(f.db);
      // 2000 rows of 150 characters go in within one transaction; the delete below keeps only ids
      // 1 to 10, so most pages end up free and the compacted file can fall under a quarter of the
      // old size.
      for (int i = 0; i < 2000; ++i)
        f.db.execute("INSERT INTO Doc (Testo) VALUES (?1)", {std::string(150, static_cast<char>('a' + i % 26))});
      unit.commit();
    }
    // Quota's one row points at Doc 3, which survives the delete, so a test can later delete Doc 3
    // and see the relation's cascade remove that row.
    f.db.execute("DELETE FROM Doc WHERE Id > 10; INSERT INTO Quota VALUES (3, 1.5)");
    f.db.close();
  }
  // Clears the hook even when a case fails midway, so a throwing hook never reaches the next test.
  void TearDown() override { setFailHook({}); }
  DbFixture f;
};

TEST_F(Compaction, RewritesTheFileSmallerWithEverythingInIt) {
  const auto before = fs::file_size(f.file);
  compact(f.file, kPassword);
  EXPECT_LT(fs::file_size(f.file), before / 4);
  EXPECT_EQ(std::distance(fs::directory_iterator(f.folder.path()), fs::directory_iterator()), 2);  // + lock file
  Connection db;
  // A wrong password is refused as an unknown format, which shows that the rewritten file is still
  // keyed.
  EXPECT_EQ(errorNumber([&] { db.open(f.file, "altra"); }), errors::UnrecognizedFormat);
  db.open(f.file, kPassword);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM Doc").asInteger(), 10);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM QryDoc").asInteger(), 10);
  EXPECT_TRUE(relationExists(db, "DocQuota"));
  EXPECT_EQ(listQueries(db)[0].columns, std::vector<std::string>{"Doc.Testo"});
  db.execute("DELETE FROM Doc WHERE Id = 3");  // the relation's trigger came along
  EXPECT_EQ(db.scalar("SELECT count(*) FROM Quota").asInteger(), 0);
  db.execute("INSERT INTO Doc (Testo) VALUES ('nuovo')");
  // 2000 rows were inserted before the delete, so the next id is 2001 and not 11: ids that were
  // deleted are not handed out again.
  EXPECT_EQ(db.lastInsertRowId(), 2001);  // the counter goes on from its sequence
}

TEST_F(Compaction, AFailureLeavesTheOriginalIntactAndNoTemporaryFile) {
  const std::string original = readBytes(f.file);
  // Each pass fails at one step, either after the copy is exported or after it is verified; both
  // must leave the original untouched.
  for (const char* step : {"compact:exported", "compact:verified"}) {
    SCOPED_TRACE(step);
    setFailHook([step](std::string_view at) {
      if (at == step) throw DbError(errors::ProviderError, "disco pieno");
    });
    EXPECT_EQ(errorNumber([&] { compact(f.file, kPassword); }), errors::ProviderError);
    setFailHook({});
    EXPECT_EQ(readBytes(f.file), original);
    EXPECT_EQ(std::distance(fs::directory_iterator(f.folder.path()), fs::directory_iterator()), 2);
    Connection db;
    db.open(f.file, kPassword);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Doc").asInteger(), 10);
  }
  // A wrong password is refused with the same error as at opening, and the file keeps every byte.
  EXPECT_EQ(errorNumber([&] { compact(f.file, "sbagliata"); }), errors::UnrecognizedFormat);
  EXPECT_EQ(readBytes(f.file), original);
}

// A database reached through a link is compacted where the link leads: the link stays a
// link and the file keeps its permissions.
TEST_F(Compaction, ThroughALinkTheLinkAndThePermissionsStay) {
  fs::create_directory(f.folder / "dati");
  const fs::path real = f.folder / "dati" / "Reale.mdb";
  fs::rename(f.file, real);
  // The relative target is resolved from the link's own folder, so the link leads to
  // dati/Reale.mdb.
  fs::create_symlink("dati/Reale.mdb", f.file);
  const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(real, mode);
  const auto before = fs::file_size(real);

  compact(f.file, kPassword);

  EXPECT_TRUE(fs::is_symlink(f.file));
  EXPECT_LT(fs::file_size(real), before / 4);
  EXPECT_EQ(fs::status(real).permissions(), mode);
  for (const auto& entry : fs::directory_iterator(f.folder / "dati"))  // no temporary left
    EXPECT_TRUE(entry.path() == real || entry.path().extension() == ".ldb") << entry.path();
  Connection db;
  db.open(f.file, kPassword);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM Doc").asInteger(), 10);
}

// The copy is checked as it lies on the disk, opened on its own with the password: a copy
// damaged or left short after the export never replaces the database.
TEST_F(Compaction, ACopyDamagedAfterTheExportIsRefused) {
  const std::string original = readBytes(f.file);
  // The temporary copy lies beside the file under a leading tilde and the .compatta suffix; the
  // hook damages it there before it can replace the database.
  const fs::path copy = f.folder / ("~" + f.file.filename().string() + ".compatta");
  const auto onTheCopy = [&](const std::string& sql) {
    Connection db;
    db.open(copy, kPassword, Mode::Exclusive);
    db.execute(sql);
  };
  const struct {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"a page overwritten",
       [&] {
         std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
         // Overwrites 11 bytes at offset 3272, inside the file's body rather than at its start.
         file.seekp(3 * 1024 + 200);
         file.write("danneggiato", 11);
       }},
      {"rows missing", [&] { onTheCopy("DELETE FROM Doc WHERE Id > 5"); }},
      {"a table missing", [&] { onTheCopy("DROP TABLE Quota"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setFailHook([&](std::string_view at) {
      // The damage is done only at the export step, so the check that follows must be the one to
      // catch it.
      if (at == "compact:exported") c.damage();
    });
    EXPECT_NE(errorNumber([&] { compact(f.file, kPassword); }), 0);
    setFailHook({});
    EXPECT_TRUE(readBytes(f.file) == original);  // compared whole, not printed
    // A refused copy is removed rather than left beside the original.
    EXPECT_FALSE(fs::exists(copy));
  }
  compact(f.file, kPassword);  // undamaged, the same file compacts
  Connection db;
  db.open(f.file, kPassword);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM Doc").asInteger(), 10);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM Quota").asInteger(), 1);
}

TEST_F(Compaction, AFileInUseIsNotCompacted) {
  const std::string original = readBytes(f.file);
  Connection user;
  user.open(f.file, kPassword);
  // One open connection is enough to refuse compaction with FileInUse before anything is written.
  EXPECT_EQ(errorNumber([&] { compact(f.file, kPassword); }), errors::FileInUse);
  user.close();
  EXPECT_EQ(readBytes(f.file), original);
  EXPECT_EQ(errorNumber([&] { compact(f.folder / "Manca.mdb", kPassword); }), errors::FileNotFound);
}

}  // namespace
}  // namespace vordan::db::testing
