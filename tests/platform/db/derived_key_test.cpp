#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "db_fixture.h"
#include "platform/db/compact.h"
#include "platform/db/derived_key.h"

namespace vordan::db::testing {
namespace {

namespace fs = std::filesystem;

// The engine's own tool, given only the password: what a file must open with, whatever
// key text this process handed the engine.
std::string readWithTool(const fs::path& file, const std::string& password, const std::string& sql) {
  const fs::path script = file.parent_path() / "leggi.sql";
  std::ofstream(script) << "PRAGMA key = '" << password << "';\n" << sql << ";\n";
  const std::string command = "sqlcipher '" + file.string() + "' < '" + script.string() + "' 2>&1";
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    ::pclose(pipe);
  }
  return output;
}

std::array<char, 16> saltOf(const fs::path& file) {
  std::array<char, 16> salt{};
  std::ifstream(file, std::ios::binary).read(salt.data(), salt.size());
  return salt;
}

// Files written after the key was derived once, by the plain opening and by a compaction
// (a new file with a salt of its own), still open with the password alone.
TEST(DerivedKey, FilesWrittenWithTheDerivedKeyOpenWithThePassword) {
  DbFixture f;
  f.db.execute("CREATE TABLE T (N INTEGER)");
  f.db.close();
  for (int i = 1; i <= 3; ++i) {  // the second and third opens find the key derived
    Connection c;
    c.open(f.file, kPassword);
    c.execute("INSERT INTO T VALUES (?1)", {i});
  }
  EXPECT_EQ(readWithTool(f.file, kPassword, "SELECT sum(N) FROM T"), "6\n");

  const auto salt = saltOf(f.file);
  compact(f.file, kPassword);
  EXPECT_NE(saltOf(f.file), salt);
  {
    Connection c;
    c.open(f.file, kPassword);
    c.execute("INSERT INTO T VALUES (4)");
  }
  EXPECT_EQ(readWithTool(f.file, kPassword, "SELECT sum(N) FROM T"), "10\n");
}

// A wrong password is refused as before, whether or not the right one's key is known; and a
// file put in place of another under the same name opens with its own salt's key.
TEST(DerivedKey, AWrongPasswordIsRefusedAndAReplacedFileOpens) {
  DbFixture f;
  f.db.execute("CREATE TABLE T (N INTEGER); INSERT INTO T VALUES (1)");
  f.db.close();
  Connection right;
  right.open(f.file, kPassword);
  right.close();
  Connection wrong;
  EXPECT_EQ(errorNumber([&] { wrong.open(f.file, "Altra-1"); }), errorNumber([&] {
              forgetDerivedKeys();
              Connection c;
              c.open(f.file, "Altra-1");
            }));
  EXPECT_NE(errorNumber([&] { wrong.open(f.file, "Altra-1"); }), 0);

  DbFixture other;
  other.db.execute("CREATE TABLE U (M INTEGER); INSERT INTO U VALUES (7)");
  other.db.close();
  fs::copy_file(other.file, f.file, fs::copy_options::overwrite_existing);
  Connection c;
  c.open(f.file, kPassword);
  EXPECT_EQ(c.scalar("SELECT M FROM U").asInteger(), 7);
}

// The engine's default rounds for the keys it derives from now on in this process, put
// back when the case ends.
class EngineRounds {
 public:
  EngineRounds(Connection& c, int rounds) : c_(c) { set(rounds); }
  ~EngineRounds() { set(64000); }
  EngineRounds(const EngineRounds&) = delete;
  EngineRounds& operator=(const EngineRounds&) = delete;

 private:
  void set(int rounds) { c_.execute("PRAGMA cipher_default_kdf_iter = " + std::to_string(rounds)); }
  Connection& c_;
};

// A file whose key the engine derived in another way than the one derived here: the key
// derived here does not open it, the password does. The program falls back to the
// password and opens it; the test processes, where a wrong derivation must not hide
// behind that fallback, get an error that names the file.
TEST(DerivedKey, AKeyThatDoesNotOpenTheFileFailsInTestsAndFallsBackForUsers) {
  DbFixture f;
  const fs::path other = f.folder / "Altro.mdb";
  {
    EngineRounds rounds(f.db, 1000);
    {
      Connection c;
      c.open(other, kPassword, Mode::Shared, Create::IfMissing);
      c.execute("CREATE TABLE T (N INTEGER); INSERT INTO T VALUES (5)");
    }
    ASSERT_TRUE(detail::fallbackToPasswordRefused());
    Connection strict;
    try {
      strict.open(other, kPassword);
      ADD_FAILURE() << "a derived key that does not open the file went unnoticed";
    } catch (const DbError& e) {
      EXPECT_EQ(e.number(), errors::ProviderError);
      EXPECT_NE(std::string(e.what()).find(other.string()), std::string::npos) << e.what();
    }

    detail::refuseFallbackToPassword(false);
    for (int i = 0; i < 2; ++i) {  // the second open goes straight to the password
      Connection user;
      user.open(other, kPassword);
      EXPECT_EQ(user.scalar("SELECT N FROM T").asInteger(), 5);
    }
    detail::refuseFallbackToPassword(true);
  }
}

}  // namespace
}  // namespace vordan::db::testing
