#pragma once
// The staging of the credit notes of an import into an empty database: records "D" or "F"
// of ctx.PercorsoFileImport copied into NoteAccredito_PROVVI without field checks (that
// import trusts the file), in either layout; amounts are always euro.
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// True when the file was read to its end; false when the import was blocked or a value
// its column cannot hold ended the run (reported, ctx.ErroreImprevisto set).
bool Carica_Dati_In_Appoggio_NNAA_PF(ContestoImport& ctx, db::Connection& connessione,
                                     std::string_view tipo);

}  // namespace vordan::import
