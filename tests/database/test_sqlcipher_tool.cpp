// The database stays a plain SQLCipher file: the standard sqlcipher tool, given the
// password, writes rows under the same rules as the program (and refuses the rows the
// program refuses), and a dump of the file replays into a new file that the program
// opens, reads and writes as the original.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/connessioni.h"
#include "database/base_dati_vuota.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/structure.h"
#include "temp_folder.h"

// Passed to posix_spawn, so the tool inherits this process's environment.
extern char** environ;

namespace vordan::database {
namespace {

namespace fs = std::filesystem;
using vordan::testing::readBytes;
using vordan::testing::TempFolder;
using vordan::testing::writeBytes;

// Walks PATH entry by entry and returns the first executable candidate. With "/usr/bin:/bin" it
// tries /usr/bin/sqlcipher, then /bin/sqlcipher. An unset PATH gives std::nullopt.
std::optional<fs::path> toolOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (!folders.empty()) {
    const auto colon = folders.find(':');
    const fs::path candidate = fs::path(std::string(folders.substr(0, colon))) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    // The last entry has no colon, so npos empties the view and ends the loop.
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
  }
  return std::nullopt;
}

// exitCode stays -1 when the spawn fails or the child does not exit normally; out and err are then
// empty or partial.
struct ToolRun {
  int exitCode = -1;
  std::string out, err;
};

// The tool on `database`, `input` on its standard input: an argument list, no shell.
ToolRun runTool(const fs::path& tool, const fs::path& database, const std::string& input) {
  // Standard input comes from a file, and standard output and error go to files that are read only
  // after the child has exited. No pipe has to be drained while the tool runs.
  TempFolder scratch;
  const fs::path in = scratch / "input.sql", out = scratch / "out.txt", err = scratch / "err.txt";
  writeBytes(in, input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string program = tool.string(), batch = "-batch", file = database.string();
  // The argument strings live in local std::string objects, so the data() pointers stay valid
  // through the spawn. "-batch" is passed before the database path.
  char* argv[] = {program.data(), batch.data(), file.data(), nullptr};
  pid_t pid = 0;
  // Runs the tool by its full path. posix_spawn reports failure through its return value, not
  // errno.
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ToolRun run;
  if (spawned != 0) return run;
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = readBytes(out);
  run.err = readBytes(err);
  return run;
}

// Prepended to every script so the tool can open the encrypted file with the program's password.
std::string keyPragma() { return "PRAGMA key = '" + std::string(PasswordBaseDati) + "';\n"; }

// A document with every kind of column the rules look at, plus `column` = `value` when
// given (an SQL literal, as a user of the tool writes it).
std::string insertDocument(const std::string& progr, const std::string& column = {},
                           const std::string& value = {}) {
  // With no extra column, both fragments are empty and the base row is inserted.
  // insertDocument("000002", "Operatore_UT", "2147483648") appends ", Operatore_UT" and ",
  // 2147483648". The doubled quote in 'Fornitura d''aula' is SQL escaping, read back at the end as
  // "Fornitura d'aula".
  const std::string extraColumn = column.empty() ? "" : ", " + column;
  const std::string extraValue = column.empty() ? "" : ", " + value;
  return "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, Descrizione,"
         " Data, ImportoTotale, DocumentoVidimato, AnnualitaCif" + extraColumn + ") VALUES ('A', 1234, '" +
         progr + "', 2, 'Fornitura d''aula', '2004-03-05', 120.5, -1, '2004'" + extraValue + ");\n";
}

// Returns the DbError number that the action throws, or 0 if it throws none. Any other exception
// propagates.
template <typename F>
long errorNumber(F&& action) {
  try {
    action();
  } catch (const db::DbError& e) {
    return e.number();
  }
  return 0;
}

// Each test gets a fresh empty database, and a missing tool skips the test body. folder is
// declared before file, so it is built first, and file's initializer can use its path.
class StrumentoSqlcipher : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto found = toolOnPath("sqlcipher");
    if (!found) GTEST_SKIP() << "sqlcipher is not on PATH";
    tool = *found;
    CreaBaseDatiVuota(file);  // what crea-base-dati writes
  }
  ToolRun run(const fs::path& database, const std::string& sql) { return runTool(tool, database, keyPragma() + sql); }

  TempFolder folder;
  fs::path file = folder / "Quinterell.mdb";
  fs::path tool;
};

// The refused statements run after the valid insert, so the two UPDATE cases act on that one row.
// Each one must fail with a nonzero exit and name its CHECK rule as "kind:column" on standard
// error. The row survives them, so one row remains.
TEST_F(StrumentoSqlcipher, ScriveRigheConLeRegoleDelProgramma) {
  const ToolRun valid = run(file, insertDocument("000001"));
  EXPECT_EQ(valid.exitCode, 0) << valid.err;
  EXPECT_EQ(valid.err, "");

  struct Case {
    const char* what;
    std::string sql;
    const char* constraint;  // the named rule that refuses it
  };
  const std::vector<Case> refused = {
      {"out of range", insertDocument("000002", "Operatore_UT", "2147483648"), "range:Operatore_UT"},
      {"text too long", insertDocument("000003", "NumFattura", "'123456789012345678901'"), "size:NumFattura"},
      {"no real day", insertDocument("000004", "DataQuietanza", "'2004-02-30'"), "type:DataQuietanza"},
      {"not a date", insertDocument("000005", "DataQuietanza", "'05/03/2004'"), "type:DataQuietanza"},
      {"date as a number", insertDocument("000006", "DataQuietanza", "38051"), "type:DataQuietanza"},
      {"fraction in a whole number", insertDocument("000007", "CodPag", "1.5"), "type:CodPag"},
      {"text in a number", insertDocument("000008", "IVATot", "'12,5'"), "type:IVATot"},
      {"update out of range", "UPDATE ElencoGiustif SET TipoGiustif = 256;\n", "range:TipoGiustif"},
      {"update with a fraction", "UPDATE ElencoGiustif SET Operatore = 1234.5;\n", "type:Operatore"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    const ToolRun r = run(file, c.sql);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find(std::string("CHECK constraint failed: ") + c.constraint), std::string::npos) << r.err;
  }
  // Text '7' is accepted into the numeric CodPag and read back by the program as 7.
  const ToolRun update = run(file, "UPDATE ElencoGiustif SET TipoGiustif = 3, CodPag = '7', IVATot = 20;\n");
  EXPECT_EQ(update.exitCode, 0) << update.err;

  // The program reads the tool's row as its own.
  db::Connection c;
  // The program opens with its own password the file that the tool wrote.
  c.open(file, PasswordBaseDati);
  EXPECT_EQ(c.scalar("SELECT count(*) FROM ElencoGiustif").asInteger(), 1);
  db::Statement row = c.prepare(
      "SELECT Data, ImportoTotale, DocumentoVidimato, TipoGiustif, CodPag, IVATot, Descrizione FROM ElencoGiustif");
  ASSERT_TRUE(row.step());
  EXPECT_EQ(row.column(0), Variant(Date{38051}));
  EXPECT_EQ(row.column(1), Variant(120.5));
  EXPECT_EQ(row.column(2), Variant(true));
  EXPECT_EQ(row.column(3), Variant(3));
  EXPECT_EQ(row.column(4), Variant(7));  // the text '7' stored as the number it stands for
  EXPECT_EQ(row.column(5), Variant(20.0));
  EXPECT_EQ(row.column(6), Variant("Fornitura d'aula"));
}

TEST_F(StrumentoSqlcipher, IlDumpSiRiproduceInUnFileCheIlProgrammaApre) {
  {
    db::Connection c;
    c.open(file, PasswordBaseDati);
    c.execute("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, Data,"
              " DataQuietanza, ImportoTotale, DocumentoVidimato, Descrizione) VALUES ('A', 7, '000001', '2004',"
              " ?1, ?2, ?3, ?4, ?5)",
              {Date{38051}, Date{38051.75}, 1234.56, true, "àèìòù \"virgolette\""});
  }
  // The dump is the tool's standard output, which must contain table definitions.
  const ToolRun dump = run(file, ".dump\n");
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  ASSERT_NE(dump.out.find("CREATE TABLE"), std::string::npos);

  const fs::path copy = folder / "Copia.mdb";
  const ToolRun replay = run(copy, dump.out);
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(replay.err, "");

  db::Connection original, replayed;
  original.open(file, PasswordBaseDati);
  replayed.open(copy, PasswordBaseDati);
  // The structure reads back the same: tables, columns with their types, relations, queries.
  EXPECT_EQ(db::listTables(replayed), db::listTables(original));
  for (const std::string& table : db::listTables(original)) {
    SCOPED_TRACE(table);
    const auto expected = db::listColumns(original, table);
    const auto actual = db::listColumns(replayed, table);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(actual[i].name, expected[i].name);
      EXPECT_EQ(actual[i].type, expected[i].type);
      EXPECT_EQ(actual[i].size, expected[i].size);
      EXPECT_EQ(actual[i].required, expected[i].required);
    }
  }
  EXPECT_EQ(db::listRelations(replayed).size(), db::listRelations(original).size());
  EXPECT_EQ(db::listQueries(replayed).size(), db::listQueries(original).size());
  // Triggers of the relations and views of the queries came along too.
  const std::string objects =
      "SELECT group_concat(x, ',') FROM (SELECT type || ' ' || name AS x FROM sqlite_master ORDER BY 1)";
  EXPECT_EQ(replayed.scalar(objects).asString(), original.scalar(objects).asString());

  // The row, value for value.
  db::Statement row = replayed.prepare(
      "SELECT Data, DataQuietanza, ImportoTotale, DocumentoVidimato, Descrizione FROM ElencoGiustif");
  ASSERT_TRUE(row.step());
  EXPECT_EQ(row.column(0), Variant(Date{38051}));
  EXPECT_EQ(row.column(1), Variant(Date{38051.75}));
  EXPECT_EQ(row.column(2), Variant(1234.56));
  EXPECT_EQ(row.column(3), Variant(true));
  EXPECT_EQ(row.column(4), Variant("àèìòù \"virgolette\""));
  // Ends the read before the copy is written to.
  row.reset();

  // The program writes into the copy, and the copy keeps the rules.
  replayed.execute("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
                   "VALUES ('B', 8, '000002', '2004')");
  EXPECT_EQ(replayed.scalar("SELECT count(*) FROM ElencoGiustif").asInteger(), 2);
  // 300 overflows TipoGiustif just as 256 did through the tool, so the copy enforces the same rule
  // through the program.
  EXPECT_EQ(errorNumber([&] { replayed.execute("UPDATE ElencoGiustif SET TipoGiustif = ?1", {300}); }),
            db::errors::NumericOverflow);
}

}  // namespace
}  // namespace vordan::database
