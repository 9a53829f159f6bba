#pragma once
// (placeholder) The 2.6.0 structure check and repair, the 3.1.0 table step, and the
// structure verifier the SERVER runs at every start.

namespace vordan::db { class Connection; }

namespace vordan::database {

// True when the database has the 2.6.0 structure.
bool VerificaStrutturaDB260(db::Connection& connessione);
// Brings a database older than 2.6.0 to it. False when it failed (its message given).
bool AggiornaStrutturaDB260(db::Connection& connessione);
// The 3.1.0 step. False when it failed (its message given; the database as it was).
bool AggiornaStrutturaDB310(db::Connection& connessione);
// The verifier of every start on the SERVER: checks and repairs.
void VerificaStrutturaDB(db::Connection& connessione);

}  // namespace vordan::database
