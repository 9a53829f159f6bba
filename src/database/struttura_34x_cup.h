#pragma once
// (placeholder) The directive, sub-item and partner steps with the 3.4.5 null fill, 3.5.1,
// 3.5.3, 3.5.5, 3.5.6 and the CUP step.

namespace vordan::db { class Connection; }

namespace vordan::database {

// Each answers false when it failed (its message given; the database as it was).
bool AggiornaStrutturaDirettiva(db::Connection& connessione);
bool AggiornaStrutturaSottoVoci(db::Connection& connessione);
bool AggiornaStrutturaPartnerDelega(db::Connection& connessione);
bool AggiornaStrutturaDB351(db::Connection& connessione);
bool AggiornaStrutturaDB353(db::Connection& connessione);
bool AggiornaStrutturaDB355(db::Connection& connessione);
bool AggiornaStrutturaDB356(db::Connection& connessione);
bool AggiornaStrutturaCorsiCUP(db::Connection& connessione);

}  // namespace vordan::database
