// The registration utility: components moved into the system folder and registered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/cartella_programma.h"
#include "core/stato_globale.h"
#include "platform/forms/scripted_runtime.h"
#include "registrar/zentri.h"
#include "temp_folder.h"

namespace vordan::testing {
namespace {
namespace fs = std::filesystem;
using registrar::avviaZentri;

class Zentri : public ::testing::Test {
 protected:
  void SetUp() override {
    resetStato();
    fs::create_directory(programma());
    fs::create_directory(sistema());
    impostaCartellaProgramma(programma());
    forms::setRunTime(&rt);
    setenv("VORDAN_PROVA_MARCA", (radice / "marca.txt").c_str(), 1);
  }
  void TearDown() override {
    forms::setRunTime(nullptr);
    unsetenv("VORDAN_PROVA_MARCA");
  }

  fs::path programma() const { return radice / "programma"; }
  fs::path sistema() const { return radice / "sistema"; }
  void componente(const std::string& nome) {
    fs::copy_file(COMPONENTE_PROVA, programma() / nome);
  }
  std::string marche() const {
    return fs::exists(radice / "marca.txt") ? readBytes(radice / "marca.txt") : "";
  }
  void esegui() { avviaZentri(programma(), sistema()); }

  TempFolder radice;
  forms::ScriptedRunTime rt;
};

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
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].title, "Zentri");
  EXPECT_EQ(rt.messages[0].text.rfind("Impossibile trovare 'uno.so' assicurarsi che sia nella cartella '" +
                                          programma().string() + "'.\r\n\r\n",
                                      0),
            0u);
}

TEST_F(Zentri, TheListEndsAtTheFirstGapAndAnEmptySectionDoesNothing) {
  componente("uno.so");
  componente("tre.so");
  writeBytes(programma() / "Zentri.ini", "[DLL]\r\nFile1=uno.so\r\nFile3=tre.so\r\n");
  esegui();
  EXPECT_EQ(marche(), "registrato\n");
  EXPECT_TRUE(fs::exists(programma() / "tre.so"));

  writeBytes(programma() / "Zentri.ini", "[DLL]\r\n");
  esegui();
  writeBytes(programma() / "Zentri.ini", "[Altro]\r\nFile1=tre.so\r\n");
  esegui();
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(marche(), "registrato\n");
}

TEST_F(Zentri, AFileListedTwiceIsRegisteredOnceThenReportedMissing) {
  componente("uno.so");
  writeBytes(programma() / "Zentri.ini", "[DLL]\r\nFile1=uno.so\r\nFile2=uno.so\r\n");
  esegui();
  EXPECT_EQ(marche(), "registrato\n");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
}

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
  fs::create_directory(sistema() / "uno.so" / "occupato");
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

TEST_F(Zentri, MissingSettingsFileEndsAtOnce) {
  componente("uno.so");
  EXPECT_THROW(esegui(), forms::EndProgram);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Impossibile trovare il file Zentri.ini\r\nLa procedura verrà terminata.");
  EXPECT_EQ(rt.messages[0].title, "Errore di inizializzazione");
  EXPECT_TRUE(fs::exists(programma() / "uno.so"));
}

}  // namespace
}  // namespace vordan::testing
