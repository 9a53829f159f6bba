#pragma once
// The empty database that an installation ships: every table, index, relation and stored
// query of the current structure, created in one transaction on an open connection.
#include "platform/db/connection.h"

namespace vordan::database {

// Creates the current structure in the database of `connessione` and fills the rows that
// belong to the structure itself (the two accounting regimes). The database is expected
// to hold none of these objects: an existing one fails the whole creation (3010 / 3012)
// and nothing stays created. Errors are the database layer's DbError.
void creaBaseDatiCorrente(db::Connection& connessione);

}  // namespace vordan::database
