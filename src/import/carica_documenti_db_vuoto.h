#pragma once
// The staging of an import file's documents for the empty-database import (records B and
// E): every line of the requested letter copied into ElencoGiustif_PROVVI without field
// checks and without asking anything (that import trusts the file), in either layout,
// amounts always taken as euro. While reading, the loader notes which other record kinds
// the file holds, so that the import knows which of its later steps to run.
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// Carica_Dati_In_Appoggio_Giustificativi_PF: the records `tipo` ("B" or "E") of
// ctx.PercorsoFileImport into ElencoGiustif_PROVVI (emptied first), one row per line of
// that letter and per empty line ("Riga vuota."), NUM_RIGA counting every line; ERRORE
// stays Null on a document row. The counter of the letter (ctx.NumGiustPresenti,
// ctx.NumGiustCIFPresenti) starts from 0. A line of the letters D, E, F, G or H that is
// not the requested one sets ctx.esisteTipoD ... esisteTipoH (never clears them). True at
// the end of the file; false when the import was blocked, or when a value its column
// cannot hold (a document type or payment code that is no number, a date that is no date,
// a text longer than its column) ended the load (reported, ctx.ErroreImprevisto set; no
// retry under "DEBUG"). The rows saved before the end stay in every case.
bool Carica_Dati_In_Appoggio_Giustificativi_PF(ContestoImport& ctx, db::Connection& connessione,
                                               std::string_view tipo);

}  // namespace vordan::import
