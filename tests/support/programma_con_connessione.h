#pragma once
// A program folder whose daily connection is open on a copy of the current empty database,
// with the operator A/123 as the working one: the fixture of the tests that save through
// the program's own connection.
#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"

namespace vordan::testing {

class ProgrammaConConnessione : public ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    database::prova::copiaBaseDatiCorrente(cartella.path() / "Quinterell.mdb");
    connessione().open(cartella.path() / "Quinterell.mdb", PasswordBaseDati, db::Mode::Shared);
    stato().gGrupOpe = "A";
    stato().gOperatore = "123";
  }
  void TearDown() override {
    connessione().close();
    ProgrammaDiProva::TearDown();
  }
  db::Connection& c() { return connessione(); }
  void esegui(const std::string& sql, const std::vector<Variant>& p = {}) { c().execute(sql, p); }
  database::prova::Righe righe(const std::string& sql) { return database::prova::righe(c(), sql); }
};

}  // namespace vordan::testing
