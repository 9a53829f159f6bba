// The registration utility: components moved into the system folder and registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/cartella_programma.h"
#include "core/stato_globale.h"
#include "platform/forms/scripted_runtime.h"
#include "registrar/zentri.h"
#include "temp_folder.h"

namespace vordan::testing {
namespace {
namespace fs = std::filesystem;
using registrar::avviaZentri;

// Each test gets a fresh temporary root holding a "programma" folder, where the utility and its
// Zentri.ini sit, and a "sistema" folder as the destination, plus a scripted runtime that records
// message boxes instead of showing them.
class Zentri : public ::testing::Test {
 protected:
  void SetUp() override {
    // Global state is reset first, so a program folder or runtime set by an earlier test does not
    // carry over into this one.
    resetStato();
    fs::create_directory(programma());
    fs::create_directory(sistema());
    impostaCartellaProgramma(programma());
    // The runtime pointer is global and points at the member rt, so TearDown must clear it before
    // rt is destroyed with the fixture.
    forms::setRunTime(&rt);
    // The test component appends one line to this file each time its register entry point runs, so
    // marche() shows how often registration happened; the final 1 overwrites any earlier value.
    setenv("VORDAN_PROVA_MARCA", (radice / "marca.txt").c_str(), 1);
  }
  void TearDown() override {
    forms::setRunTime(nullptr);
    unsetenv("VORDAN_PROVA_MARCA");
  }

  fs::path programma() const { return radice / "programma"; }
  fs::path sistema() const { return radice / "sistema"; }
  // copy_file with default options throws if the target already exists, so each name can be placed
  // only once per test.
  void componente(const std::string& nome) {
    fs::copy_file(COMPONENTE_PROVA, programma() / nome);
  }
  // The log file is created only on the first append, so an empty string means no entry point ran.
  std::string marche() const {
    return fs::exists(radice / "marca.txt") ? readBytes(radice / "marca.txt") : "";
  }
  void esegui() { avviaZentri(programma(), sistema()); }

  TempFolder radice;
  forms::ScriptedRunTime rt;
};

// Two listed components: both must end up in sistema, leave programma, and register once each,
// giving two "registrato" lines and no messages.
TEST_F(Zentri, MovesAndRegistersEachListedComponent) {
  componente("uno.so");
  componente("due.so");
  writeBytes(programma() / "Zentri.ini", "[DLL]\r\nFile1=uno.so\r\nFile2=due.so\r\n");
  esegui();
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(marche(), "registrato\nregistrato\n");
  EXPECT_TRUE(fs::exists(sistema() / "uno.so"));
  EXPECT_TRUE(fs::exists(sistema() / "due.so"));
  EXPECT_FALSE(fs::exists(programma() / "uno.so"));

  // A second run finds nothing left to move: one message per file, then the normal end.
  esegui();
  // The second run still lists both names, but neither is in programma any more, so there is one
  // "Zentri" message per file and no throw; rfind(..., 0) == 0 checks only that the text begins
  // with the quoted prefix.
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].title, "Zentri");
  EXPECT_EQ(rt.messages[0].text.rfind("Impossibile trovare 'uno.so' assicurarsi che sia nella cartella '" +
                                          programma().string() + "'.\r\n\r\n",
                                      0),
            0u);
}

// Keys are looked up as File1, File2 and so on, and reading stops at the first missing number:
// File2 is absent, so File3 is never reached and tre.so stays in programma.
TEST_F(Zentri, TheListEndsAtTheFirstGapAndAnEmptySectionDoesNothing) {
  componente("uno.so");
  componente("tre.so");
  writeBytes(programma() / "Zentri.ini", "[DLL]\r\nFile1=uno.so\r\nFile3=tre.so\r\n");
  esegui();
  EXPECT_EQ(marche(), "registrato\n");
  EXPECT_TRUE(fs::exists(programma() / "tre.so"));

  // An empty [DLL] section and a file with only another section both finish without messages or
  // registrations.
  writeBytes(programma() / "Zentri.ini", "[DLL]\r\n");
  esegui();
  writeBytes(programma() / "Zentri.ini", "[Altro]\r\nFile1=tre.so\r\n");
  esegui();
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(marche(), "registrato\n");
}

// The first entry moves and registers uno.so; the second finds it gone and gives a single Critical
// message, without ending the run.
TEST_F(Zentri, AFileListedTwiceIsRegisteredOnceThenReportedMissing) {
  componente("uno.so");
  writeBytes(programma() / "Zentri.ini", "[DLL]\r\nFile1=uno.so\r\nFile2=uno.so\r\n");
  esegui();
  EXPECT_EQ(marche(), "registrato\n");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
}

// testo.so has no register entry point, yet it is expected in sistema with no message, and the run
// goes on to register uno.so.
TEST_F(Zentri, AFileThatIsNoComponentIsMovedWithoutMessage) {
  writeBytes(programma() / "testo.so", "not a library");
  componente("uno.so");
  writeBytes(programma() / "Zentri.ini", "[DLL]\r\nFile1=testo.so\r\nFile2=uno.so\r\n");
  esegui();
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_TRUE(fs::exists(sistema() / "testo.so"));
  EXPECT_EQ(marche(), "registrato\n");
}

TEST_F(Zentri, AFailedMoveEndsTheRunWithItsMessage) {
  componente("uno.so");
  componente("due.so");
  writeBytes(programma() / "Zentri.ini", "[DLL]\r\nFile1=uno.so\r\nFile2=due.so\r\n");
  // A folder where the component should go cannot be replaced by a file.
  fs::create_directory(sistema() / "uno.so");
  // The sub-folder makes the target a non-empty folder, so the move of uno.so fails.
  fs::create_directory(sistema() / "uno.so" / "occupato");
  // The failure ends the run at once: due.so is never moved and nothing registers, since the move
  // precedes registration.
  EXPECT_THROW(esegui(), forms::EndProgram);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "ERRORE");
  EXPECT_EQ(rt.messages[0].text,
            "La registrazione del file: uno.so non è andata a buon fine.\r\n"
            "Molto probabilmente il file non si trova nel path di sistema del SO. "
            "(es: C:\\WinNT\\System32)\r\nSi consiglia di rilanciare Zentri");
  EXPECT_TRUE(fs::exists(programma() / "due.so"));
  EXPECT_EQ(marche(), "");
}

// Without Zentri.ini the run ends with one initialization message and leaves uno.so where it is.
TEST_F(Zentri, MissingSettingsFileEndsAtOnce) {
  componente("uno.so");
  EXPECT_THROW(esegui(), forms::EndProgram);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Impossibile trovare il file Zentri.ini\r\nLa procedura verrà terminata.");
  EXPECT_EQ(rt.messages[0].title, "Errore di inizializzazione");
  EXPECT_TRUE(fs::exists(programma() / "uno.so"));
}

// A listed name is a bare file name of the utility's folder: one with folder parts (a
// climb out, a sub-folder, a whole path) is no file of that folder and is reported as
// missing, and nothing outside the two folders is moved or written.
TEST_F(Zentri, ANameWithFolderPartsIsReportedMissingAndNothingOutsideMoves) {
  componente("uno.so");
  fs::copy_file(COMPONENTE_PROVA, radice / "fuori.so");
  fs::create_directory(programma() / "sotto");
  componente("sotto/dentro.so");
  // Each name points past the top level of programma: a climb, a sub-folder, an absolute path, the
  // parent itself, and a backslash climb, which on POSIX is one file name that does not exist.
  const std::vector<std::string> nomi = {"../fuori.so", "sotto/dentro.so", (radice / "fuori.so").string(),
                                         "..", "..\\fuori.so"};
  std::string ini = "[DLL]\r\n";
  for (std::size_t i = 0; i < nomi.size(); ++i) ini += "File" + std::to_string(i + 1) + "=" + nomi[i] + "\r\n";
  // uno.so comes last, as File6, to show the run continues past every rejected name.
  ini += "File" + std::to_string(nomi.size() + 1) + "=uno.so\r\n";
  writeBytes(programma() / "Zentri.ini", ini);
  esegui();
  // One message per rejected name, in list order, and none for uno.so.
  ASSERT_EQ(rt.messages.size(), nomi.size());
  for (std::size_t i = 0; i < nomi.size(); ++i) {
    EXPECT_EQ(rt.messages[i].text.rfind("Impossibile trovare '" + nomi[i] + "'", 0), 0u) << nomi[i];
    EXPECT_EQ(rt.messages[i].title, "Zentri");
  }
  EXPECT_EQ(marche(), "registrato\n");
  EXPECT_TRUE(fs::exists(radice / "fuori.so"));
  EXPECT_TRUE(fs::exists(programma() / "sotto" / "dentro.so"));
  std::vector<std::string> inSistema;
  // With one entry expected, directory iteration order does not matter here.
  for (const auto& voce : fs::directory_iterator(sistema())) inSistema.push_back(voce.path().filename().string());
  EXPECT_EQ(inSistema, std::vector<std::string>{"uno.so"});
  std::vector<std::string> inRadice;
  for (const auto& voce : fs::directory_iterator(radice.path())) inRadice.push_back(voce.path().filename().string());
  // Sorted because directory_iterator order is unspecified; only these four entries may exist, so
  // nothing was written beside the two folders.
  std::sort(inRadice.begin(), inRadice.end());
  EXPECT_EQ(inRadice, (std::vector<std::string>{"fuori.so", "marca.txt", "programma", "sistema"}));
}

// A component already in the system folder is replaced by the one moved there.
TEST_F(Zentri, AComponentAlreadyInTheSystemFolderIsReplaced) {
  componente("uno.so");
  writeBytes(sistema() / "uno.so", "an older component");
  writeBytes(programma() / "Zentri.ini", "[DLL]\r\nFile1=uno.so\r\n");
  esegui();
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(marche(), "registrato\n");
  // Comparing content with the built component proves the older file was overwritten, not kept.
  EXPECT_EQ(readBytes(sistema() / "uno.so"), readBytes(COMPONENTE_PROVA));
  EXPECT_FALSE(fs::exists(programma() / "uno.so"));
}

// The second of three cannot take the place of a read-only file: the run ends at its
// message, the first stays registered, the second and third stay where they were, whole,
// and so does the read-only file.
TEST_F(Zentri, AReadOnlyTargetHalfWayEndsTheRunAndLosesNothing) {
  componente("uno.so");
  componente("due.so");
  componente("tre.so");
  writeBytes(sistema() / "due.so", "in use");
  // Read-only for everyone, so due.so cannot be replaced and the run must end at the second entry.
  fs::permissions(sistema() / "due.so", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  writeBytes(programma() / "Zentri.ini", "[DLL]\r\nFile1=uno.so\r\nFile2=due.so\r\nFile3=tre.so\r\n");
  EXPECT_THROW(esegui(), forms::EndProgram);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "ERRORE");
  EXPECT_EQ(rt.messages[0].text.rfind("La registrazione del file: due.so non è andata a buon fine.", 0), 0u);
  EXPECT_EQ(marche(), "registrato\n");
  EXPECT_TRUE(fs::exists(sistema() / "uno.so"));
  EXPECT_EQ(readBytes(programma() / "due.so"), readBytes(COMPONENTE_PROVA));
  EXPECT_EQ(readBytes(sistema() / "due.so"), "in use");
  EXPECT_TRUE(fs::exists(programma() / "tre.so"));
  EXPECT_FALSE(fs::exists(sistema() / "tre.so"));
  // No ".tmp" name may remain in sistema after the failed replacement.
  for (const auto& voce : fs::directory_iterator(sistema()))
    EXPECT_EQ(voce.path().filename().string().find(".tmp"), std::string::npos) << voce.path();
}

}  // namespace
}  // namespace vordan::testing
