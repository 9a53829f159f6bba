#pragma once
// The last check of the staged credit notes D of an ordinary import: a credit note whose
// partner differs from the partner of the invoice it refers to is marked in ERRORE, so the
// commit leaves it out. A file of the reduced layout is not checked.
namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// True when every row was checked; false when the user blocked the import at the prompt,
// or after an unexpected failure (reported, ctx.ErroreImprevisto set): the import fails,
// the program goes on.
bool Controlla_Dati_In_Appoggio_NNAA4(ContestoImport& ctx, db::Connection& connessione);

}  // namespace vordan::import
