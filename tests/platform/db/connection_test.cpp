#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "db_fixture.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/page_cache.h"
#include "permessi_proprietario.h"

namespace vordan::db::testing {
namespace {

namespace fs = std::filesystem;
using vordan::testing::readBytes;
using vordan::testing::TempFolder;
using vordan::testing::writeBytes;

// A keyed database holding one row, closed.
void makeDatabase(const fs::path& file) {
  Connection db;
  db.open(file, kPassword, Mode::Shared, Create::IfMissing);
  db.execute("CREATE TABLE T (x INT); INSERT INTO T VALUES (7);");
}

TEST(Connection, RefusedOpeningsNameTheFaultAndLeaveTheFileAsItWas) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> prepare;  // makes the file (or not)
    std::string password;
    long expected;
  };
  const std::string garbage(4096, '\x5a');
  const std::vector<Case> cases = {
      {"missing file", [](const fs::path&) {}, kPassword, errors::FileNotFound},
      {"not a database", [&](const fs::path& f) { writeBytes(f, garbage); }, kPassword,
       errors::UnrecognizedFormat},
      {"short text file", [](const fs::path& f) { writeBytes(f, "ciao\r\n"); }, kPassword,
       errors::UnrecognizedFormat},
      {"wrong password", makeDatabase, "MR8463", errors::UnrecognizedFormat},
      {"no password", makeDatabase, "", errors::UnrecognizedFormat},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, kPassword, errors::CannotOpen},
      {"zero-byte file", [](const fs::path& f) { writeBytes(f, ""); }, kPassword, errors::UnrecognizedFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const fs::path file = folder / "Quinterell.mdb";
    c.prepare(file);
    const bool existed = fs::is_regular_file(file);
    const std::string before = existed ? readBytes(file) : "";
    Connection db;
    EXPECT_EQ(errorNumber([&] { db.open(file, c.password); }), c.expected);
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(fs::is_regular_file(file), existed);
    if (existed) {
      EXPECT_EQ(readBytes(file), before);
    }
  }
}

TEST(Connection, AZeroByteFileIsNoDatabaseEvenWhenCreationIsAsked) {
  // Only a missing file is created: an empty one is a database cut short or not ours,
  // and writing a new database into it would hide that.
  for (const Mode mode : {Mode::Shared, Mode::Exclusive}) {
    TempFolder folder;
    const fs::path file = folder / "Quinterell.mdb";
    writeBytes(file, "");
    Connection db;
    EXPECT_EQ(errorNumber([&] { db.open(file, kPassword, mode, Create::IfMissing); }), errors::UnrecognizedFormat);
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(fs::file_size(file), 0u);
  }
}

TEST(Connection, OpeningWaitsForAnotherConnectionsBriefWriteLock) {
  DbFixture f;
  f.db.execute("CREATE TABLE T (x INT)");
  // The fixture's connection takes the write lock that also keeps readers out (as a
  // commit does for a moment) and lets go a little later, from another thread.
  f.db.execute("BEGIN EXCLUSIVE; INSERT INTO T VALUES (1);");
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    f.db.execute("COMMIT");
  });
  Connection other;
  const long opened = errorNumber([&] { other.open(f.file, kPassword); });
  writer.join();
  EXPECT_EQ(opened, 0);  // not 3218: the opening waited for the lock
  ASSERT_TRUE(other.isOpen());
  EXPECT_EQ(other.scalar("SELECT count(*) FROM T").asInteger(), 1);
}

TEST(Connection, ErrorsCarryADescriptionNamingTheFile) {
  TempFolder folder;
  Connection db;
  try {
    db.open(folder / "Manca.mdb", kPassword);
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.number(), errors::FileNotFound);
    EXPECT_NE(e.description().find("Manca.mdb"), std::string::npos);
  }
}

TEST(Connection, ACreatedFileIsEncryptedAndOpensWithItsPassword) {
  TempFolder folder;
  const fs::path file = folder / "Nuovo.mdb";
  makeDatabase(file);
  EXPECT_EQ(readBytes(file).find("SQLite format 3"), std::string::npos);
  EXPECT_EQ(readBytes(file).find("CREATE TABLE"), std::string::npos);
  Connection db;
  db.open(file, kPassword);
  EXPECT_EQ(db.scalar("SELECT x FROM T").asInteger(), 7);
  EXPECT_EQ(errorNumber([&] { db.open(file, kPassword); }), errors::IllegalOperation);
}

TEST(Connection, AReadOnlyFolderIsRefusedBeforeAnythingIsWritten) {
  TempFolder folder;
  const vordan::testing::SoloPermessiDelProprietario soloProprietario;  // root included
  const fs::path file = folder / "Quinterell.mdb";
  makeDatabase(file);
  const std::string before = readBytes(file);
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  Connection db;
  EXPECT_EQ(errorNumber([&] { db.open(file, kPassword); }), errors::CannotOpen);
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_EQ(readBytes(file), before);
}

TEST(Connection, ExecuteBindsParametersAndRunsScripts) {
  DbFixture f;
  f.db.execute("CREATE TABLE T (a TEXT, b INT); CREATE TABLE U (c INT);");
  EXPECT_EQ(f.db.execute("INSERT INTO T VALUES (?1, ?2)", {"x'; DROP TABLE U; --", 1}), 1);
  EXPECT_EQ(f.db.lastInsertRowId(), 1);
  EXPECT_EQ(f.db.execute("INSERT INTO T SELECT a, b + 1 FROM T"), 1);
  EXPECT_EQ(f.db.execute("UPDATE T SET b = b * 10"), 2);
  EXPECT_EQ(f.db.scalar("SELECT count(*) FROM U").asInteger(), 0);  // U is still there
  EXPECT_EQ(f.db.scalar("SELECT a FROM T WHERE b = ?1", {20}).asString(), "x'; DROP TABLE U; --");
  EXPECT_TRUE(f.db.scalar("SELECT a FROM T WHERE b = 99").isNull());
  EXPECT_EQ(errorNumber([&] { f.db.execute("SELECT * FROM Nessuna"); }), errors::ObjectNotFound);
  EXPECT_EQ(errorNumber([&] { f.db.execute("SELEC 1"); }), errors::ProviderError);
}

TEST(Connection, TransactionsNestAsSavepoints) {
  DbFixture f;
  f.db.execute("CREATE TABLE T (x INT)");
  {
    Transaction outer(f.db);
    f.db.execute("INSERT INTO T VALUES (1)");
    {
      Transaction inner(f.db);
      f.db.execute("INSERT INTO T VALUES (2)");
      EXPECT_EQ(f.db.transactionDepth(), 2);
    }  // not committed: only the inner level is undone
    f.db.execute("INSERT INTO T VALUES (3)");
    outer.commit();
  }
  EXPECT_EQ(f.db.transactionDepth(), 0);
  EXPECT_EQ(f.db.scalar("SELECT group_concat(x) FROM (SELECT x FROM T ORDER BY x)").asString(), "1,3");
  try {
    Transaction unit(f.db);
    f.db.execute("INSERT INTO T VALUES (4)");
    throw std::runtime_error("failure midway");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(f.db.scalar("SELECT count(*) FROM T").asInteger(), 2);
  EXPECT_EQ(errorNumber([&] { f.db.commitTransaction(); }), errors::IllegalOperation);
}

// Every connection a test process opens reads the rows of a query that names no order
// backwards, so code that leans on the engine's plan order fails its tests; a query that
// names its order reads as it asks.
TEST(Connection, RowsOfNoNamedOrderComeBackwardsInTests) {
  DbFixture f;
  f.db.execute("CREATE TABLE T (x INT); INSERT INTO T VALUES (1), (2), (3);");
  const auto rows = [&](std::string_view sql) {
    std::string seen;
    Statement statement = f.db.prepare(sql);
    while (statement.step()) seen += std::to_string(statement.column(0).asInteger());
    return seen;
  };
  EXPECT_EQ(rows("SELECT x FROM T"), "321");
  EXPECT_EQ(rows("SELECT x FROM T ORDER BY rowid"), "123");
}

TEST(Connection, AClosedConnectionRefusesWork) {
  DbFixture f;
  f.db.execute("CREATE TABLE T (x INT)");
  Statement statement = f.db.prepare("SELECT x FROM T");
  f.db.close();
  EXPECT_EQ(errorNumber([&] { f.db.execute("SELECT 1"); }), errors::ObjectClosed);
  EXPECT_EQ(errorNumber([&] { statement.step(); }), errors::ObjectClosed);
}

// A value is typed by its column's declared type as the run that reads it finds it: a
// statement run again after the table changed its type reads by the new one.
TEST(Connection, AStatementRunAgainReadsByTheColumnsNewType) {
  DbFixture f;
  f.db.execute("CREATE TABLE T (x DATETIME); INSERT INTO T VALUES ('2009-03-14 00:00:00')");
  Statement statement = f.db.prepare("SELECT x FROM T");
  ASSERT_TRUE(statement.step());
  EXPECT_TRUE(statement.column(0).isDate());
  EXPECT_FALSE(statement.step());
  f.db.execute(
      "CREATE TABLE U (x TEXT); INSERT INTO U SELECT x FROM T; DROP TABLE T;"
      " ALTER TABLE U RENAME TO T");
  ASSERT_TRUE(statement.step());
  EXPECT_EQ(statement.column(0), Variant("2009-03-14 00:00:00"));
}

// The wider cache of whole-table work lasts its scope alone, however the scope ends; a
// connection closed within it is left alone.
TEST(Connection, AWidePageCacheLastsItsScope) {
  DbFixture f;
  const auto size = [&] { return f.db.scalar("PRAGMA cache_size").asInteger(); };
  const long long usual = size();
  {
    const WidePageCache cache(f.db, 4096);
    EXPECT_EQ(size(), -4096);
  }
  EXPECT_EQ(size(), usual);
  try {
    const WidePageCache cache(f.db);
    throw std::runtime_error("failure midway");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(size(), usual);
  {
    const WidePageCache cache(f.db);
    f.db.close();
  }
  EXPECT_FALSE(f.db.isOpen());
}

}  // namespace
}  // namespace vordan::db::testing
