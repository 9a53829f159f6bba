// The start-up road up to the reading of the installation settings.
#include <gtest/gtest.h>

#include <filesystem>

#include "cartella_temporanea.h"
#include "core/avvio.h"
#include "core/impostazioni_installazione.h"

namespace vordan::testing {
namespace {

// Both tests drive vordan::Avvio::load in the program folder ProgrammaDiProva sets up, and read
// what it shows through the recorded messages in rt. Without a settings file, the start shows one
// critical OK message and throws EndProgram. With a settings file whose Database key is empty, it
// runs the first-installation hook while the splash is visible, and then writes to the file the
// APPRENDISTATO section and the installation type the hook chose.
class Avvio : public ProgrammaDiProva {};

TEST_F(Avvio, MissingSettingsFileEndsWithTheMessageAndWritesNothing) {
  vordan::Avvio avvio;
  EXPECT_THROW(avvio.load(), forms::EndProgram);

  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Impossibile trovare il file Vordan.INI\r\nLa procedura verrà terminata.");
  EXPECT_EQ(rt.messages[0].title, "Errore di inizializzazione");
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
  EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::OK);
  // The failed start must leave the folder exactly as empty as it found it, so the lookup may not
  // create the settings file.
  EXPECT_TRUE(std::filesystem::is_empty(cartella.path()));
}

TEST_F(Avvio, FirstStartCompletesTheFileAndRunsTheFirstRunDialog) {
  // The name is lower case while the message names Vordan.INI, so this file is only found because
  // the lookup ignores case.
  writeBytes(cartella / "vordan.ini", "[BaseDati]\r\nDatabase=\r\n");
  bool dialogo = false;
  impostaDialogoPrimaInstallazione([&] {
    dialogo = true;
    EXPECT_TRUE(stato().gSplashVisibile);
    stato().gTipoInstallazione = "StandAlone";
  });
  vordan::Avvio avvio;
  avvio.load();
  // The hook captures the local dialogo by reference, so it is cleared before the test returns and
  // cannot reach later tests.
  impostaDialogoPrimaInstallazione(nullptr);

  EXPECT_TRUE(dialogo);
  EXPECT_TRUE(rt.messages.empty());
  const std::string ini = readBytes(cartella / "vordan.ini");
  EXPECT_NE(ini.find("[APPRENDISTATO]\r\n"), std::string::npos);
  EXPECT_NE(ini.find("[Installazione]\r\nTipo=StandAlone\r\n"), std::string::npos);
  // A completed start also moves the working directory into the program folder.
  EXPECT_EQ(std::filesystem::current_path(), cartella.path());
}

}  // namespace
}  // namespace vordan::testing
