// The split of a reply bundle into files of the program folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "cartella_temporanea.h"
#include "server/pacchetto_scarico.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;

class Pacchetto : public ProgrammaDiProva {
 protected:
  // Splits `bundle` (Windows-1252 bytes) and answers every file of the program folder but
  // the work file, name → bytes.
  std::map<std::string, std::string> scomponi(std::string_view bundle) {
    writeBytes(cartella / "tmpFiles.tx1", bundle);
    ScomponiPacchettoScarico(cartella / "tmpFiles.tx1");
    std::map<std::string, std::string> files;
    for (const auto& voce : fs::recursive_directory_iterator(cartella.path())) {
      if (!voce.is_regular_file() || voce.path().filename() == "tmpFiles.tx1") continue;
      files[fs::relative(voce.path(), cartella.path()).string()] = readBytes(voce.path());
    }
    return files;
  }
  using Files = std::map<std::string, std::string>;
};

TEST_F(Pacchetto, SplitsTheBundleIntoItsFiles) {
  struct Caso {
    const char* nome;
    std::string bundle;
    Files attesi;
  };
  const Caso casi[] = {
      {"the operator bundle", "oper.txt\r\n#A#,#1#\r\nEOF\r\ncompo.txt\r\n#A#,#1#,#7#\r\n\r\n",
       {{"oper.txt", "#A#,#1#\r\n"}, {"compo.txt", "#A#,#1#,#7#\r\n"}}},
      {"record before any file is dropped", "#X#\r\na.txt\r\n#1#\r\n#2#\r\nEOF\r\n",
       {{"a.txt", "#1#\r\n#2#\r\n"}}},
      {"a name while a file is open creates nothing", "a.txt\r\n#1#\r\nb.txt\r\n#2#\r\n  EOF \r\n",
       {{"a.txt", "#1#\r\n#2#\r\n"}}},
      {"leading blank kept, trailing blanks not", " a.txt  \r\n#1#\r\n",
       {{" a.txt", "#1#\r\n"}}},
      {"last file closed without an end line", "a.txt\r\n#1#",
       {{"a.txt", "#1#\r\n"}}},
      {"Windows-1252 text kept byte for byte, LF read as a line end",
       "a.txt\n#Societ\xE0 \x80#\n\n", {{"a.txt", "#Societ\xE0 \x80#\r\n"}}},
      {"an empty file", "vuoto.txt\r\nEOF\r\n", {{"vuoto.txt", ""}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    for (const auto& voce : fs::directory_iterator(cartella.path())) fs::remove_all(voce.path());
    EXPECT_EQ(scomponi(c.bundle), c.attesi);
  }
}

TEST_F(Pacchetto, ANameWithAFolderPartCreatesNothingAndItsRecordsAreDropped) {
  fs::create_directory(cartella / "CAR");
  const std::string fuori = (cartella.path().parent_path() / "fuori.txt").string();
  const std::string bundle = "../fuori.txt\r\n#1#\r\nEOF\r\n"
                             "CAR/dentro.txt\r\n#2#\r\nEOF\r\n"
                             "CAR\\dentro.txt\r\n#3#\r\nEOF\r\n" +
                             fuori + "\r\n#4#\r\nEOF\r\n"
                             "..\r\n#5#\r\nEOF\r\n"
                             "ok.txt\r\n#6#\r\nEOF\r\n";
  EXPECT_EQ(scomponi(bundle), (Files{{"ok.txt", "#6#\r\n"}}));
  EXPECT_FALSE(fs::exists(fuori));
  EXPECT_FALSE(fs::exists(cartella.path().parent_path() / "fuori.txt"));

  for (const char* nome : {"a/b", "a\\b", "..", ".", "C:x", "", "  "})
    EXPECT_FALSE(NomeFilePacchettoAmmesso(nome)) << nome;
  for (const char* nome : {"oper.txt", " a", "a b.TXT", "..a"})
    EXPECT_TRUE(NomeFilePacchettoAmmesso(nome)) << nome;
}

TEST_F(Pacchetto, AnExistingFileIsReplacedAlsoUnderAnotherCase) {
  writeBytes(cartella / "OPER.TXT", "vecchio contenuto\r\n");
  EXPECT_EQ(scomponi("oper.txt\r\n#N#\r\nEOF\r\n"), (Files{{"OPER.TXT", "#N#\r\n"}}));
}

TEST_F(Pacchetto, AMissingWorkFileYieldsNothingAndReportsNothing) {
  ScomponiPacchettoScarico(cartella / "manca.tx1");
  EXPECT_TRUE(fs::is_empty(cartella.path()));
  EXPECT_TRUE(rt.messages.empty());
}

}  // namespace
}  // namespace vordan::testing
