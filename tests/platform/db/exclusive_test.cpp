/*
 * Checks the locking rule of shared and exclusive openings, across processes, within one process
 * and along different paths to one file. AltraPostazione keeps a connection in the given mode from
 * another process until release() is called. closedDatabase makes and closes each file first, so
 * nothing is held when that process starts. A shared holder keeps out only exclusive openings,
 * while an exclusive holder keeps out openings in both modes.
 */
#include <gtest/gtest.h>

#include "altra_postazione.h"
#include "db_fixture.h"

namespace vordan::db::testing {
namespace {

namespace fs = std::filesystem;

fs::path closedDatabase(const vordan::testing::TempFolder& folder) {
  const fs::path file = folder / "Quinterell.mdb";
  Connection db;
  db.open(file, kPassword, Mode::Shared, Create::IfMissing);
  db.execute("CREATE TABLE T (x INT)");
  return file;  // closed here, before any fork: the child inherits no lock
}

TEST(ExclusiveUse, AnotherProcessConnectedKeepsTheExclusiveOpeningOut) {
  vordan::testing::TempFolder folder;
  const fs::path file = closedDatabase(folder);
  vordan::testing::AltraPostazione client(file, kPassword, Mode::Shared);

  Connection server;
  // A shared connection held elsewhere refuses exclusivity here, yet the line after shows that
  // another shared opening still succeeds.
  EXPECT_EQ(errorNumber([&] { server.open(file, kPassword, Mode::Exclusive); }), errors::FileInUse);
  server.open(file, kPassword, Mode::Shared);  // the shared connection still works
  server.execute("INSERT INTO T VALUES (1)");
  server.close();

  // Once the other process lets go, the exclusive opening succeeds and sees the row written
  // through the shared one.
  client.release();
  server.open(file, kPassword, Mode::Exclusive);
  EXPECT_EQ(server.scalar("SELECT count(*) FROM T").asInteger(), 1);
}

TEST(ExclusiveUse, AnExclusiveHolderKeepsEveryoneOut) {
  vordan::testing::TempFolder folder;
  const fs::path file = closedDatabase(folder);
  vordan::testing::AltraPostazione holder(file, kPassword, Mode::Exclusive);
  for (Mode mode : {Mode::Shared, Mode::Exclusive}) {
    Connection db;
    EXPECT_EQ(errorNumber([&] { db.open(file, kPassword, mode); }), errors::FileInUse);
  }
}

TEST(ExclusiveUse, TwoConnectionsOfOneProcessObeyTheSameRule) {
  vordan::testing::TempFolder folder;
  const fs::path file = closedDatabase(folder);
  Connection shared, exclusive;
  shared.open(file, kPassword, Mode::Shared);
  EXPECT_EQ(errorNumber([&] { exclusive.open(file, kPassword, Mode::Exclusive); }), errors::FileInUse);
  shared.close();
  exclusive.open(file, kPassword, Mode::Exclusive);
  // The rule holds both ways inside one process: an exclusive holder also keeps out a later shared
  // opening.
  EXPECT_EQ(errorNumber([&] { shared.open(file, kPassword, Mode::Shared); }), errors::FileInUse);
}

TEST(ExclusiveUse, EveryRoadToTheFileMeetsTheSameLock) {
  vordan::testing::TempFolder folder;
  const fs::path file = closedDatabase(folder);
  fs::create_symlink(file, folder / "Collegamento.mdb");
  fs::create_directory(folder / "sotto");
  fs::create_directory_symlink(folder.path(), folder / "cartella");
  // A file link, a link to the folder and a path through ".." all lead to the same file, and each
  // must meet the shared holder's lock.
  const fs::path roads[] = {folder / "Collegamento.mdb", folder / "cartella" / "Quinterell.mdb",
                            folder / "sotto" / ".." / "Quinterell.mdb"};
  Connection shared;
  shared.open(file, kPassword, Mode::Shared);
  for (const fs::path& road : roads) {
    SCOPED_TRACE(road.string());
    Connection exclusive;
    EXPECT_EQ(errorNumber([&] { exclusive.open(road, kPassword, Mode::Exclusive); }), errors::FileInUse);
  }
  shared.close();
  // And the other way round: the exclusive holder came through the link.
  Connection exclusive;
  exclusive.open(roads[0], kPassword, Mode::Exclusive);
  EXPECT_EQ(errorNumber([&] { shared.open(file, kPassword, Mode::Shared); }), errors::FileInUse);
  // No lock file is made under the link's name: the lock follows the file that the link leads to.
  EXPECT_FALSE(fs::exists(folder / "Collegamento.mdb.ldb"));
}

}  // namespace
}  // namespace vordan::db::testing
