// The exit through the main window: this workstation's subtotals removed, the connection
// closed, the rotating copy of the database with its marker, then the end of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "principale/main_finestra.h"
#include "principale/main_uscita.h"
#include "principale/mdi_main.h"
#include "mondo_main.h"
#include "platform/db/connection.h"

namespace vordan::testing {
namespace {
namespace fs = std::filesystem;

// Fixture for the exit copy, adding a listing of the marker files and a shortcut that runs the
// copy from the test folder onto the program's database.
class UscitaMain : public MondoMain {
 protected:
  // Marker names are the seven-character names starting with "00", so "001.lst" and "001.LST"
  // count but "backup.001" does not. The list is sorted so that it compares against expected
  // vectors whatever order the directory yields.
  std::vector<std::string> segnaposti() const {
    std::vector<std::string> nomi;
    for (const auto& voce : fs::directory_iterator(cartella.path())) {
      const std::string nome = voce.path().filename().string();
      if (nome.size() == 7 && nome.starts_with("00")) nomi.push_back(nome);
    }
    std::sort(nomi.begin(), nomi.end());
    return nomi;
  }
  void copia() { CopiaRiservaUscita(cartella.path(), percorsoBaseDati()); }
};

// One rotation case: the markers present before the copy, the slot that must receive the database,
// and the markers expected afterwards.
struct Rotazione {
  const char* descrizione;
  std::vector<std::string> presenti;  // markers before the exit
  std::string copia;                  // the slot written
  std::vector<std::string> dopo;      // markers after it
};

// Example: with "003.lst" present, the copy goes to backup.001 and the marker becomes "001.lst". A
// stray "005.lst" names no slot, so the copy starts again from slot 1 and that file is left in
// place; sorted, the markers read {"001.lst", "005.lst"} and the front one is the new marker.
TEST_F(UscitaMain, TheCopyRotatesOverThreeSlots) {
  const std::vector<Rotazione> casi = {
      {"first exit", {}, "backup.001", {"001.lst"}},
      {"after slot 1", {"001.lst"}, "backup.002", {"002.lst"}},
      {"after slot 2", {"002.lst"}, "backup.003", {"003.lst"}},
      {"after slot 3", {"003.lst"}, "backup.001", {"001.lst"}},
      {"upper-case marker", {"001.LST"}, "backup.002", {"002.lst"}},
      {"stray marker stays", {"005.lst"}, "backup.001", {"001.lst", "005.lst"}},
  };
  // Read once before the loop: every case expects its slot to hold exactly these bytes.
  const std::string baseDati = readBytes(percorsoBaseDati());
  for (const Rotazione& caso : casi) {
    SCOPED_TRACE(caso.descrizione);
    // The previous case's marker is removed so that each case starts only from its own `presenti`.
    for (const std::string& nome : segnaposti()) fs::remove(cartella / nome);
    // All three slots are pre-filled so the test can tell which one was overwritten and which were
    // left alone.
    for (const char* slot : {"backup.001", "backup.002", "backup.003"})
      writeBytes(cartella / slot, "copia precedente");
    for (const std::string& nome : caso.presenti) writeBytes(cartella / nome, "\"ultimo backup\"\r\n");

    copia();

    EXPECT_EQ(readBytes(cartella / caso.copia), baseDati);
    EXPECT_EQ(segnaposti(), caso.dopo);
    EXPECT_EQ(readBytes(cartella / caso.dopo.front()), "\"ultimo backup\"\r\n");
    // The other slots keep their copies.
    for (const char* slot : {"backup.001", "backup.002", "backup.003"}) {
      // `slot` is a C string and `caso.copia` a std::string, so this compares text, not pointers.
      if (slot != caso.copia) {
        EXPECT_EQ(readBytes(cartella / slot), "copia precedente");
      }
    }
    EXPECT_TRUE(rt.messages.empty());
    EXPECT_FALSE(rt.hourglass());
  }
}

// The database path names a file that does not exist, so the copy fails.
TEST_F(UscitaMain, AFailedCopyIsReportedAndLeavesNoMarker) {
  writeBytes(cartella / "002.lst", "\"ultimo backup\"\r\n");
  writeBytes(cartella / "backup.003", "copia precedente");
  CopiaRiservaUscita(cartella.path(), cartella / "manca.mdb");

  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Errore durante la copia di riserva");
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Exclamation);
  // `rfind(prefix, 0) == 0` checks that the text starts with the error number line.
  EXPECT_EQ(rt.messages[0].text.rfind("Errore 3024\r\n", 0), 0u) << rt.messages[0].text;
  // Even the "002.lst" marker written before the copy is gone after the failure.
  EXPECT_TRUE(segnaposti().empty());
  // The slot's earlier copy is whole, and no temporary file is left behind.
  EXPECT_EQ(readBytes(cartella / "backup.003"), "copia precedente");
  for (const auto& voce : fs::directory_iterator(cartella.path()))
    EXPECT_EQ(voce.path().filename().string().find(".tmp"), std::string::npos);
  EXPECT_FALSE(rt.hourglass());

  // The next exit starts again from the first slot.
  rt.clearRecord();
  copia();
  // With no marker left, the following exit writes to the first slot.
  EXPECT_EQ(segnaposti(), std::vector<std::string>{"001.lst"});
  EXPECT_TRUE(rt.messages.empty());
}

// A second open connection holds the database: no message, no marker and no slot file are
// produced.
TEST_F(UscitaMain, ADatabaseStillHeldElsewhereIsPassedOverInSilence) {
  db::Connection altra;
  altra.open(percorsoBaseDati(), PasswordBaseDati);
  copia();
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_TRUE(segnaposti().empty());
  EXPECT_FALSE(fs::exists(cartella / "backup.001"));
  EXPECT_FALSE(rt.hourglass());
}

TEST_F(UscitaMain, UnloadingTheWindowEndsTheProgramAfterItsOwnCleaning) {
  // Two rows belong to POSTAZIONE1 and one to POSTAZIONE2. Only POSTAZIONE2 must survive, so the
  // exit deletes just the prepared workstation's subtotals.
  esegui("INSERT INTO SubTotaliQP (CodVoceSpesa, CodSottoVoceSpesa, IdPostazione) VALUES "
         "('a', 1, 'POSTAZIONE1'), ('b', 2, 'POSTAZIONE1'), ('a', 1, 'POSTAZIONE2')");
  prepara(Postazione{});
  Main finestra;
  rt.showModeless(finestra);
  // Clearing here keeps messages raised while showing the window out of the final check.
  rt.clearRecord();

  bool finito = false;
  // The end of the program arrives as a forms::EndProgram exception, and catching it is how the
  // test sees that end.
  try {
    finestra.cmdEsci_Click();
  } catch (const forms::EndProgram&) {
    finito = true;
  }
  EXPECT_TRUE(finito);
  EXPECT_FALSE(stato().gConnessione->isOpen());
  EXPECT_EQ(valore("SELECT group_concat(IdPostazione) FROM SubTotaliQP").asString(),
            "POSTAZIONE2");
  EXPECT_EQ(readBytes(cartella / "backup.001"), readBytes(percorsoBaseDati()));
  EXPECT_EQ(readBytes(cartella / "001.lst"), "\"ultimo backup\"\r\n");
  EXPECT_TRUE(rt.messages.empty());
}

// Unloading the frame must reach the exit of the Main window, so Main has to be among the modeless
// forms first.
TEST_F(UscitaMain, ClosingTheFrameLeavesThroughTheMainWindowsExit) {
  prepara(Postazione{});
  rt.showModeless(cornicePrincipale());
  ASSERT_TRUE(std::find(rt.modelessForms.begin(), rt.modelessForms.end(), "Main") !=
              rt.modelessForms.end());
  bool finito = false;
  try {
    cornicePrincipale().unload();
  } catch (const forms::EndProgram&) {
    finito = true;
  }
  EXPECT_TRUE(finito);
  EXPECT_EQ(readBytes(cartella / "001.lst"), "\"ultimo backup\"\r\n");
}

// The connection is closed before the unload, yet the copy is still made and the program still
// ends.
TEST_F(UscitaMain, AnExitWithTheConnectionAlreadyClosedStillCopiesAndEnds) {
  prepara(Postazione{});
  Main finestra;
  rt.showModeless(finestra);
  stato().gConnessione->close();
  bool finito = false;
  try {
    finestra.unload();
  } catch (const forms::EndProgram&) {
    finito = true;
  }
  EXPECT_TRUE(finito);
  EXPECT_TRUE(fs::exists(cartella / "backup.001"));
  EXPECT_TRUE(rt.messages.empty());
}

}  // namespace
}  // namespace vordan::testing
