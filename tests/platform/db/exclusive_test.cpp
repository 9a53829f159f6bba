#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "db_fixture.h"

namespace vordan::db::testing {
namespace {

namespace fs = std::filesystem;

// Another process holding a connection in `mode` until told to let go.
class OtherProcess {
 public:
  OtherProcess(const fs::path& file, Mode mode) {
    if (::pipe(ready_) != 0 || ::pipe(release_) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) runChild(file, mode);
    ::close(ready_[1]);
    ::close(release_[0]);
    char opened = 0;
    if (::read(ready_[0], &opened, 1) != 1 || opened != 'y') throw std::runtime_error("child failed");
  }

  ~OtherProcess() { finish(); }

  void finish() {
    if (pid_ <= 0) return;
    const char go = 'g';
    (void)!::write(release_[1], &go, 1);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ::close(ready_[0]);
    ::close(release_[1]);
    pid_ = -1;
  }

 private:
  [[noreturn]] void runChild(const fs::path& file, Mode mode) {
    char answer = 'n';
    try {
      Connection db;
      db.open(file, kPassword, mode);
      db.scalar("SELECT count(*) FROM sqlite_master");
      answer = 'y';
      (void)!::write(ready_[1], &answer, 1);
      char go = 0;
      (void)!::read(release_[0], &go, 1);
      db.close();
    } catch (...) {
      (void)!::write(ready_[1], &answer, 1);
    }
    ::_exit(0);
  }

  int ready_[2]{};
  int release_[2]{};
  pid_t pid_ = -1;
};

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
  OtherProcess client(file, Mode::Shared);

  Connection server;
  EXPECT_EQ(errorNumber([&] { server.open(file, kPassword, Mode::Exclusive); }), errors::FileInUse);
  server.open(file, kPassword, Mode::Shared);  // the shared connection still works
  server.execute("INSERT INTO T VALUES (1)");
  server.close();

  client.finish();
  server.open(file, kPassword, Mode::Exclusive);
  EXPECT_EQ(server.scalar("SELECT count(*) FROM T").asInteger(), 1);
}

TEST(ExclusiveUse, AnExclusiveHolderKeepsEveryoneOut) {
  vordan::testing::TempFolder folder;
  const fs::path file = closedDatabase(folder);
  OtherProcess holder(file, Mode::Exclusive);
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
  EXPECT_EQ(errorNumber([&] { shared.open(file, kPassword, Mode::Shared); }), errors::FileInUse);
}

TEST(ExclusiveUse, EveryRoadToTheFileMeetsTheSameLock) {
  vordan::testing::TempFolder folder;
  const fs::path file = closedDatabase(folder);
  fs::create_symlink(file, folder / "Collegamento.mdb");
  fs::create_directory(folder / "sotto");
  fs::create_directory_symlink(folder.path(), folder / "cartella");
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
  EXPECT_FALSE(fs::exists(folder / "Collegamento.mdb.ldb"));
}

}  // namespace
}  // namespace vordan::db::testing
