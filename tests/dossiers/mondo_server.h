#pragma once
// The world of a test against the stand-in server: a current database, the operator A/1234
// in the working state, a fixture folder the test writes for the server, and the settings
// file that points the program at it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../tools/standin/server_in_prova.h"
#include "base_dati_core.h"
#include "core/cfileini.h"
#include "core/stato_globale.h"
#include "temp_folder.h"

namespace vordan::testing {

class MondoServer : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    rt.runEventLoop = true;  // the requests really wait for the stand-in server
    stato().gGrupOpe = "A";
    stato().gOperatore = "1234";
  }

  std::filesystem::path fixture() const { return cartella / "fixture"; }
  void fixtureFile(const std::string& percorso, const std::string& testo) const {
    const std::filesystem::path file = fixture() / percorso;
    std::filesystem::create_directories(file.parent_path());
    writeBytes(file, testo);
  }

  // Starts the server on the fixture, with `opzioni` after it; the address of its services.
  std::string avviaServer(const std::vector<std::string>& opzioni = {}) {
    std::filesystem::create_directories(fixture());
    std::vector<std::string> argomenti{"--fixture", fixture().string()};
    argomenti.insert(argomenti.end(), opzioni.begin(), opzioni.end());
    server.emplace(argomenti);
    stato().gIndirizzoServer = server->indirizzo();
    return server->indirizzo() + "/fp/procedure/TM5800/";
  }
  // The settings file, made the program's.
  void scriviINI(const std::string& testo) const {
    writeBytes(cartella / "Vordan.INI", testo);
    fileINI().setNomeFile("Vordan.INI");
  }

  std::optional<standin::prova::ServerInProva> server;
};

}  // namespace vordan::testing
