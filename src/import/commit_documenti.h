#pragma once
// The commit of staged documents (records B with the flag "N", E with "S") from
// ElencoGiustif_PROVVI into ElencoGiustif. Each call is one transaction: every importable
// row is committed, or, when anything fails, none is and the staged rows are as they were.
namespace vordan::db {
class Connection;
}

#include <string>

namespace vordan::import {

struct ContestoImport;

// The ordinary import: every staged row without an error text, in file order, overwrites
// the stored document of its logical key (of any operator and CIF year; after the overwrite
// question when ctx.ChiediSovrascrittura), or becomes a new document under the next
// number. The definitive number goes back into ProgrGiustificativo_VD; a refused overwrite
// leaves "Sovrascrittura: Non importato per scelta utente." in ERRORE and the row no longer
// importable. ctx.NumGiustAcquisiti ("N") or ctx.NumGiustCIFAcquisiti ("S") counts the
// committed documents.
void Carica_Dati_su_Definitivo_Giustificativi(ContestoImport& ctx, db::Connection& connessione,
                                              const std::string& flagCIF);

// The import into an empty database: every staged row without an error text becomes a new
// document, numbered in file order after the highest number stored; nothing is matched.
void Carica_Dati_su_Definitivo_Giustificativi_PF(ContestoImport& ctx, db::Connection& connessione,
                                                 const std::string& flagCIF);

}  // namespace vordan::import
