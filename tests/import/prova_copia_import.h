#pragma once
// The world of the cases of the import's safety copy: a stand-alone SERVER on a database of
// its own, the names of the copy and of the run's mark beside it, and what the user read.
#include <string>

#include "base_dati_core.h"
#include "basi_dati_guaste.h"
#include "core/stato_globale.h"
#include "import/controllo_preliminare.h"
#include "import/import_interrotto.h"

namespace vordan::testing {

class ProvaCopiaImport : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    stato().gPercorsoDB = connessione().path().string();
    stato().gTipoInstallazione = "StandAlone";
    stato().gRuoloPostazione = "SERVER";
  }

  std::string db() const { return stato().gPercorsoDB; }
  std::string copia() const { return import::NomeCopiaImport(db()); }
  std::string nomeSegno() const { return import::NomeSegnoImport(db()); }
  void nuovoGiustificativo(const char* numero) { aggiungiGiustificativo(connessione(), 1, numero, "doc"); }
  // Every message shown, each as "title: text" on a line of its own.
  std::string testi() const {
    std::string tutti;
    for (const auto& m : rt.messages) tutti += m.title + ": " + m.text + "\n";
    return tutti;
  }
};

}  // namespace vordan::testing
