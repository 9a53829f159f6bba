// Moves and copies that replace a file: links and permissions of the target kept, a
// read-only target refused with the source kept, a move across file systems.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/sposta_file.h"
#include "platform/text/runtime_error.h"
#include "temp_folder.h"
#include "numero_errore.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> voci(const fs::path& cartella) {
  std::vector<std::string> nomi;
  for (const auto& voce : fs::directory_iterator(cartella))
    nomi.push_back(voce.path().filename().string());
  std::sort(nomi.begin(), nomi.end());
  return nomi;
}

mode_t permessi(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
  return info.st_mode & 07777;
}

// The ways of replacing a file: moving another file onto it, copying another file over it;
// each where a link leads (the database put back where the workstations share it) or at a
// name of the program's own.
struct Modo {
  const char* nome;
  void (*sostituisci)(const fs::path& origine, const fs::path& destinazione);
  bool origineResta;
  bool seguiCollegamento;
};
const Modo modi[] = {
    {"SpostaFile", [](const fs::path& o, const fs::path& d) { SpostaFile(o, d, text::Links::Follow); }, false,
     true},
    {"SpostaFile, name of the program's",
     [](const fs::path& o, const fs::path& d) { SpostaFile(o, d, text::Links::Replace); }, false, false},
    {"CopiaSostituendo",
     [](const fs::path& o, const fs::path& d) { CopiaSostituendo(o, d, text::Links::Follow); }, true, true},
    {"CopiaSostituendo, name of the program's",
     [](const fs::path& o, const fs::path& d) { CopiaSostituendo(o, d, text::Links::Replace); }, true,
     false},
};

TEST(SostituzioneFile, TheTargetKeepsItsPermissionsAndItsLink) {
  for (const Modo& modo : modi) {
    if (!modo.seguiCollegamento) continue;
    SCOPED_TRACE(modo.nome);
    TempFolder cartella;
    fs::create_directory(cartella / "dati");
    const fs::path reale = cartella / "dati" / "Quinterell.mdb";
    writeBytes(reale, "vecchio");
    ::chmod(reale.c_str(), 0640);
    const fs::path collegamento = cartella / "Quinterell.mdb";
    fs::create_symlink("dati/Quinterell.mdb", collegamento);
    writeBytes(cartella / "nuovo.mdb", "nuovo");
    ::chmod((cartella / "nuovo.mdb").c_str(), 0600);

    modo.sostituisci(cartella / "nuovo.mdb", collegamento);

    EXPECT_TRUE(fs::is_symlink(collegamento));
    EXPECT_EQ(readBytes(reale), "nuovo");
    EXPECT_EQ(permessi(reale), 0640u);
    EXPECT_EQ(voci(cartella / "dati"), std::vector<std::string>{"Quinterell.mdb"});
    EXPECT_EQ(fs::exists(cartella / "nuovo.mdb"), modo.origineResta);
  }
}

// A move into a name of the program's own (a loaded file's .car or .bad), or a copy there:
// a link at that name gives way to the file, and the file it led to keeps its bytes.
TEST(SostituzioneFile, ALinkAtANameOfTheProgramsGivesWayAndWhatItLedToStays) {
  for (const Modo& modo : modi) {
    if (modo.seguiCollegamento) continue;
    SCOPED_TRACE(modo.nome);
    TempFolder cartella;
    const fs::path impostazioni = cartella / "Vordan.INI";
    writeBytes(impostazioni, "[Impostazioni]\r\n");
    fs::create_directory(cartella / "CAR");
    const fs::path destinazione = cartella / "CAR" / "OperForfaitCIF.car";
    fs::create_symlink(impostazioni, destinazione);
    writeBytes(cartella / "OperForfaitCIF.txt", "S");

    modo.sostituisci(cartella / "OperForfaitCIF.txt", destinazione);

    EXPECT_EQ(readBytes(impostazioni), "[Impostazioni]\r\n");
    EXPECT_FALSE(fs::is_symlink(destinazione));
    EXPECT_EQ(readBytes(destinazione), "S");
    EXPECT_EQ(fs::exists(cartella / "OperForfaitCIF.txt"), modo.origineResta);
  }
}

TEST(SostituzioneFile, AReadOnlyTargetIsRefusedAndTheSourceKept) {
  for (const Modo& modo : modi) {
    SCOPED_TRACE(modo.nome);
    TempFolder cartella;
    const fs::path destinazione = cartella / "Quinterell.mdb_365";
    writeBytes(destinazione, "copia precedente");
    ::chmod(destinazione.c_str(), 0444);
    writeBytes(cartella / "nuovo.mdb", "nuovo");

    EXPECT_EQ(numeroErrore([&] { modo.sostituisci(cartella / "nuovo.mdb", destinazione); }),
              errors::PermissionDenied);

    EXPECT_EQ(readBytes(destinazione), "copia precedente");
    EXPECT_EQ(readBytes(cartella / "nuovo.mdb"), "nuovo");
    EXPECT_EQ(voci(cartella.path()), (std::vector<std::string>{"Quinterell.mdb_365", "nuovo.mdb"}));
  }
}

// Where the machine has a second file system (/dev/shm), a move onto it copies the file
// beside the target, renames it over the target and only then removes the source.
TEST(SostituzioneFile, AMoveAcrossFileSystemsCopiesThenRemovesTheSource) {
  TempFolder qui;
  const auto la = TempFolderOnAnotherFileSystem(qui.path());
  if (!la) GTEST_SKIP() << "no second file system to move across";

  writeBytes(*la / "Asse.txt", "#1#,#Asse#\r\n");
  writeBytes(qui / "asse.txt", "vecchio");
  ::chmod((qui / "asse.txt").c_str(), 0640);

  SpostaFile(*la / "Asse.txt", qui / "asse.txt", text::Links::Replace);

  EXPECT_EQ(readBytes(qui / "asse.txt"), "#1#,#Asse#\r\n");
  EXPECT_EQ(permessi(qui / "asse.txt"), 0640u);
  EXPECT_TRUE(fs::is_empty(la->path()));
  EXPECT_EQ(voci(qui.path()), std::vector<std::string>{"asse.txt"});

  // A link here to a file there, followed: the file there is replaced, the link stays.
  writeBytes(*la / "Quinterell.mdb", "condivisa");
  ::chmod((*la / "Quinterell.mdb").c_str(), 0640);
  fs::create_symlink(*la / "Quinterell.mdb", qui / "Quinterell.mdb");
  writeBytes(qui / "copia.mdb", "copia");

  SpostaFile(qui / "copia.mdb", qui / "Quinterell.mdb", text::Links::Follow);

  EXPECT_TRUE(fs::is_symlink(qui / "Quinterell.mdb"));
  EXPECT_EQ(readBytes(*la / "Quinterell.mdb"), "copia");
  EXPECT_EQ(permessi(*la / "Quinterell.mdb"), 0640u);
  EXPECT_EQ(voci(la->path()), std::vector<std::string>{"Quinterell.mdb"});
  EXPECT_EQ(voci(qui.path()), (std::vector<std::string>{"Quinterell.mdb", "asse.txt"}));
}

}  // namespace
}  // namespace vordan::testing
