#pragma once
// (placeholder) The 3.1.0 column and query steps, 3.2.0, 3.3.0, 3.3.2 and 3.3.4.

namespace vordan::db { class Connection; }

namespace vordan::database {

// Each answers false when it failed (its message given; the database as it was).
bool AggiungiCampiDB310(db::Connection& connessione);
bool CreaQueryDB310(db::Connection& connessione);
bool AggiornaStrutturaDB320(db::Connection& connessione);
bool AggiornaStrutturaDB330(db::Connection& connessione);
bool AggiornaStrutturaDB332(db::Connection& connessione);
bool AggiornaStrutturaDB334(db::Connection& connessione);

}  // namespace vordan::database
