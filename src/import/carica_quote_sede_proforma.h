#pragma once
// The staging of an import file's head-office CIF shares (records "G", and "H" for those of
// a credit note) for the empty-database import: every line of the requested letter copied
// into GiustifSede_PROVVI without field checks and without asking anything.
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// Carica_Dati_In_Appoggio_CIFsede_PF: the records `tipo` ("G" or "H") of
// ctx.PercorsoFileImport into GiustifSede_PROVVI (emptied first), one row per line of that
// letter and per empty line ("Riga vuota."), NUM_RIGA counting every line; ERRORE stays
// Null on a share row and the document key of this database is left for the import to
// fill. The amount is euro whatever the currency flag says, the number its field begins
// with ("." as the decimal point); group letters, years and signs go in as they come. The
// counter of the letter (ctx.NumCIFSedePresenti, ctx.NumCIFSedeNegPresenti) starts from 0.
// True at the end of the file; false when the import was blocked, or when a value its
// column cannot hold (an operator code that is no number, a sub-item above 255, a text
// longer than its column) ended the load (reported, ctx.ErroreImprevisto set). The rows
// saved before the end stay in every case.
bool Carica_Dati_In_Appoggio_CIFsede_PF(ContestoImport& ctx, db::Connection& connessione,
                                        const std::string& tipo);

}  // namespace vordan::import
