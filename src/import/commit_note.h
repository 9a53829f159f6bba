#pragma once
// The commit of staged credit notes (records D with the flag "N", F with "S") from
// NoteAccredito_PROVVI into ElencoGiustif, in one transaction: all importable rows or none.
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// Every staged credit note without an error text, in file order, overwrites the stored
// document of the same number, date and supplier tax code (any operator, type or CIF
// year; after the overwrite question when ctx.ChiediSovrascrittura) or becomes a new
// document under the next number. The number goes back into ProgrGiustificativo_VD; a
// refused overwrite leaves "Sovrascrittura: Non importato per scelta utente." in ERRORE.
// ctx.NumNoteAccAcquisiti ("N") or ctx.NumNoteAccCIFAcquisiti ("S") counts the committed.
void Carica_Dati_su_Definitivo_NNAA(ContestoImport& ctx, db::Connection& connessione, const std::string& tipo);

}  // namespace vordan::import
