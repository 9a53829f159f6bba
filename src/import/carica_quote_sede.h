#pragma once
// The loader of the head-office CIF shares (records "G", and "H" for those of a credit
// note) into GiustifSede_PROVVI, every field checked.
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// Stages the records tagged `tipo` of ctx.PercorsoFileImport. True at the end of the file;
// false when the user blocked the import at the prompt or an unexpected failure ended it.
bool Carica_Dati_In_Appoggio_CIFsede(ContestoImport& ctx, db::Connection& connessione,
                                     const std::string& tipo);

}  // namespace vordan::import
