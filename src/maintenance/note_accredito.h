#pragma once
// (placeholder) The credit-note check the 3.1.0 step runs.

namespace vordan::db { class Connection; }

namespace vordan::maintenance {

void ControllaNoteAccredito(db::Connection& connessione);

}  // namespace vordan::maintenance
