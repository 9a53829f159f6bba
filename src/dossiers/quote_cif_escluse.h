#pragma once
// (placeholder: CIF shares on activities that exclude them)

namespace vordan::db { class Connection; }

namespace vordan::dossiers {

void ControllaQuoteParteCIF(db::Connection& connessione);

}  // namespace vordan::dossiers
