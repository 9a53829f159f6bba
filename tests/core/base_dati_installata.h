#pragma once
// A core test with the program's database: a fresh program folder holding Quinterell.mdb
// (the empty current database, as an installation ships it) and a settings file whose
// section Installazione names the provider; the working state points at both.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "core/cfileini.h"
#include "core/stato_globale.h"
#include "platform/db/failpoint.h"

namespace vordan::testing {

class ConBaseDatiInstallata : public ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    writeBytes(percorso, baseDatiVuota());
    stato().gPercorsoDB = percorso.string();
    stato().gNomeFileDB = "Quinterell.mdb";
    stato().gTipoInstallazione = "Multiutenza";
    scriviRigaProvider("PROVIDER=Microsoft.Jet.OLEDB.4.0\r\n");
  }
  void TearDown() override {
    db::setFailHook({});
    resetStato();  // closes the connections while the folder still exists
    ProgrammaDiProva::TearDown();
  }

  // The settings file with the given PROVIDER line ("" for none).
  void scriviRigaProvider(std::string_view riga) {
    writeBytes(cartella / "Vordan.INI", "[Installazione]\r\nTipo=Multiutenza\r\n" + std::string(riga));
    fileINI().setNomeFile("Vordan.INI");
  }

  // The bytes of an empty database, read once per process.
  static const std::string& baseDatiVuota() {
    static const std::string byte = [] {
      TempFolder modello;
      database::prova::copiaBaseDatiCorrente(modello / "Quinterell.mdb");
      return readBytes(modello / "Quinterell.mdb");
    }();
    return byte;
  }

  static bool superutente() { return ::geteuid() == 0; }

  std::filesystem::path percorso = cartella / "Quinterell.mdb";
};

}  // namespace vordan::testing
