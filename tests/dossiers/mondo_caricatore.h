#pragma once
// The world of a loader test that hands the loader a database of its own rather than the
// program's current connection: a fresh program folder and working state, the scripted run
// time, and that database.
#include <string_view>

#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "core/stato_globale.h"

namespace vordan::dossiers::prova {

using database::prova::Righe;

class MondoCaricatore : public vordan::testing::ProgrammaDiProva {
 protected:
  db::Connection& c() { return db.connessione; }
  Righe righe(std::string_view sql) { return database::prova::righe(db.connessione, sql); }

  database::prova::BaseDatiProva db;
};

}  // namespace vordan::dossiers::prova
