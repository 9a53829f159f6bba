#pragma once
// The look-up indexes: indexes on columns that the program searches by but that no key
// covers (the cost shares by activity, for one). They are part of the current schema, so a
// new database has them, and one structure step gives them to a database that lacks any.
// Adding an index is adding one line to the list in indici_ricerca.cpp.
#include <string>
#include <string_view>
#include <vector>

#include "database/generazioni.h"
#include "platform/db/definitions.h"

namespace vordan::db { class Connection; }

namespace vordan::database {

struct IndiceRicerca {
  const char* tabella;
  const char* nome;
  std::vector<std::string> colonne;
};

// Every look-up index, in the order the step creates them.
const std::vector<IndiceRicerca>& indiciRicerca();

// The index as the schema defines it: neither primary nor unique.
db::IndexDef definizioneIndice(const IndiceRicerca& indice);

// Whether the table has an index of that name (any letter case).
bool EsisteIndice(db::Connection& connessione, std::string_view tabella, std::string_view nome);

// The marks of the look-up index step: one index mark each.
std::vector<SegnoStruttura> segniIndiciRicerca();

// The step: every look-up index the database lacks (by name, any letter case) is created,
// in one transaction; those already there are left as they are. False when it failed: its
// message has been given and the database is as it was, so the next start runs it again.
bool AggiornaStrutturaIndici(db::Connection& connessione);

}  // namespace vordan::database
