#pragma once
// The staging of an import file's payment types (records T): each gives the payment method
// of a document that an import already brought into ElencoGiustif, found by the
// progressive it had in its file (ProgrGiustificativo_UT). Every T line becomes a row of
// ElencoGiustif_PROVVI with its fields checked in order, the first refused one written into
// ERRORE and, when the user asked to stop at every error, shown in the per-row prompt.
// IMPORTABILE stays False on every row (the commit decides).
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// Carica_Dati_In_Appoggio_Giustificativitipopag: the records `tipo` (always "T") of
// ctx.PercorsoFileImport into ElencoGiustif_PROVVI (emptied first), one row per T line and
// per empty line ("Riga vuota."), NUM_RIGA counting every line of the file;
// ctx.NumTipoPagPresenti starts from 0 and counts the T lines. A T line's document
// progressive must name exactly one row of ElencoGiustif (of any operator). True at the end
// of the file; false when the user blocked the import at the prompt, or after an unexpected
// failure (reported, ctx.ErroreImprevisto set; under "DEBUG" the message offers to run the
// failed step again). The rows saved before the end stay in every case.
bool Carica_Dati_In_Appoggio_Giustificativitipopag(ContestoImport& ctx, db::Connection& connessione,
                                                    std::string_view tipo);

}  // namespace vordan::import
