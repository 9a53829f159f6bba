// The program folder, file lookup without regard to case, and file moves.
#include <gtest/gtest.h>

#include <filesystem>

#include "cartella_temporanea.h"
#include "core/risorse.h"
#include "core/sposta_file.h"
#include "platform/text/runtime_error.h"

namespace vordan::testing {
namespace {

// These tests cover how the program folder is resolved from the command line, the environment and
// the executable's path, and where a resource folder such as reports is found among three
// candidates. They also check how file names in the program folder are resolved without regard to
// case, and that SpostaFile moves a file over an existing target. Each table-driven case is
// checked on its own.
TEST(CartellaProgramma, CommandLineThenEnvironmentThenExecutableFolder) {
  struct Caso {
    std::vector<std::string> argomenti;
    const char* ambiente;
    std::string cartella, resto;
  };
  // The cases, in order: --cartella /a beats the environment's /b and leaves DEBUG as the rest.
  // The --cartella=/a/ form keeps its trailing slash. With no option, the environment's /b is
  // used. An empty environment value falls through to the executable's folder, /opt/vordan/bin.
  const Caso casi[] = {
      {{"--cartella", "/a", "DEBUG"}, "/b", "/a", "DEBUG"},
      {{"--cartella=/a/"}, nullptr, "/a/", ""},
      {{"TEST"}, "/b", "/b", "TEST"},
      {{}, "", "/opt/vordan/bin", ""},
  };
  for (const auto& c : casi) {
    const RigaComando riga = leggiRigaComando(c.argomenti);
    EXPECT_EQ(riga.argomenti, c.resto);
    EXPECT_EQ(risolviCartellaProgramma(riga, c.ambiente, "/opt/vordan/bin/vordan"),
              std::filesystem::path(c.cartella));
  }
}

// Where the templates are found: an installation in one folder, the build tree's copy
// beside the executable, the layout `cmake --install` makes; nothing else.
TEST(CartellaRisorse, ProgramFolderThenBesideTheExecutableThenTheInstalledShare) {
  struct Caso {
    const char* nome;
    std::vector<std::string> cartelle;  // made under the case's root
    std::string attesa;                 // relative to the root
  };
  // Here dati stands for the program folder and inst/bin for the executable's folder. The
  // installed layout is share/vordan beside bin. When only help is installed, or nothing is, the
  // answer is dati/reports even though that folder does not exist.
  const Caso casi[] = {
      {"one-folder installation first, found without regard to case",
       {"dati/Reports", "inst/bin/reports", "inst/share/vordan/reports"}, "dati/Reports"},
      {"beside the executable", {"inst/bin/reports", "inst/share/vordan/reports"}, "inst/bin/reports"},
      {"installed layout", {"inst/share/vordan/reports", "inst/share/vordan/help"},
       "inst/share/vordan/reports"},
      {"only another kind installed", {"inst/share/vordan/help"}, "dati/reports"},
      {"nowhere: named in the program folder", {}, "dati/reports"},
  };
  for (const auto& c : casi) {
    // Each case gets a fresh root, so the folders made by one case cannot satisfy the next.
    TempFolder radice;
    std::filesystem::create_directories(radice / "dati");
    std::filesystem::create_directories(radice / "inst/bin");
    for (const auto& d : c.cartelle) std::filesystem::create_directories(radice / d);
    EXPECT_EQ(cercaCartellaRisorse("reports", radice / "dati", radice / "inst/bin"), radice / c.attesa)
        << c.nome;
  }
}

class FileDelProgramma : public ProgrammaDiProva {};

TEST_F(FileDelProgramma, NamesAreFoundWithoutRegardToCase) {
  writeBytes(cartella / "VORDAN.ini", "x");
  EXPECT_EQ(fileNelProgramma("Vordan.INI"), cartella / "VORDAN.ini");
  // A name with no file on disk comes back unchanged under the program folder.
  EXPECT_EQ(fileNelProgramma("Altro.txt"), cartella / "Altro.txt");
  // The stored program folder always ends with a slash.
  EXPECT_EQ(stato().gCartellaProgramma, cartella.path().string() + "/");
}

TEST_F(FileDelProgramma, SpostaFileReplacesTheTargetAndCreatesItsFolder) {
  writeBytes(cartella / "a.txt", "nuovo");
  std::filesystem::create_directory(cartella / "dest");
  writeBytes(cartella / "dest" / "a.txt", "vecchio");
  SpostaFile(cartella / "a.txt", cartella / "dest" / "a.txt", text::Links::Replace);
  EXPECT_EQ(readBytes(cartella / "dest" / "a.txt"), "nuovo");
  EXPECT_FALSE(std::filesystem::exists(cartella / "a.txt"));

  writeBytes(cartella / "b.txt", "b");
  // The CAR folder does not exist yet, and the file also changes its name and extension on the
  // way.
  SpostaFile(cartella / "b.txt", cartella / "CAR" / "b.car", text::Links::Replace);
  EXPECT_EQ(readBytes(cartella / "CAR" / "b.car"), "b");

  // A missing source does nothing; an impossible target raises and keeps the source.
  SpostaFile(cartella / "manca.txt", cartella / "x.txt", text::Links::Replace);
  EXPECT_FALSE(std::filesystem::exists(cartella / "x.txt"));
  writeBytes(cartella / "c.txt", "c");
  EXPECT_THROW(SpostaFile(cartella / "c.txt", cartella / "no" / "due" / "c.txt", text::Links::Replace), RuntimeError);
  EXPECT_EQ(readBytes(cartella / "c.txt"), "c");
}

}  // namespace
}  // namespace vordan::testing
