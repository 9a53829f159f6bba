#pragma once
// The world of a core test that reads the database: a fresh program folder and working
// state, the scripted run time, and a current database open as gConnessione.
#include <string_view>
#include <vector>

#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"

namespace vordan::testing {

class ConBaseDati : public ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    const auto percorso = base.connessione.path();
    base.connessione.close();
    connessione().open(percorso, PasswordBaseDati);
  }
  void TearDown() override {
    connessione().close();
    ProgrammaDiProva::TearDown();
  }

  static void esegui(std::string_view sql, const std::vector<Variant>& parametri = {}) {
    connessione().execute(sql, parametri);
  }
  static database::prova::Righe righe(std::string_view sql) {
    return database::prova::righe(connessione(), sql);
  }

  database::prova::BaseDatiProva base;
};

}  // namespace vordan::testing
