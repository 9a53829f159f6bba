#pragma once
// The staging of an import file's documents for the ordinary import (records B, ordinary
// documents, and E, documents of indirect running costs): every line of the requested
// letter becomes a row of ElencoGiustif_PROVVI, its fields checked one by one in the order
// of the full layout, the first refused field written into ERRORE and, when the user asked
// to stop at every error, shown in the per-row prompt. Nothing is looked up in the
// database; IMPORTABILE stays False on every row (the commit decides).
//
// Also the small pieces that the empty-database loader of the same records shares: the
// run time's reading of a number with "." decimals, the two lire roundings and the
// completion of the reduced layout.
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// Carica_Dati_In_Appoggio_Giustificativi: the records `tipo` ("B" or "E") of
// ctx.PercorsoFileImport into ElencoGiustif_PROVVI (emptied first), one row per line of
// that letter and per empty line ("Riga vuota."), NUM_RIGA counting every line of the
// file. The counter of the letter (ctx.NumGiustPresenti for B, ctx.NumGiustCIFPresenti for
// E) starts from 0 and counts its lines, refused ones included. Within one call every
// record that reaches its last field must carry the same "progressivo di scarico" (the
// exporting installation's number, compared as a number). True at the end of the file;
// false when the user blocked the import at the prompt, or after an unexpected failure
// (reported, ctx.ErroreImprevisto set; under "DEBUG" the message offers to run the failed
// line again). The rows saved before the end stay in every case.
bool Carica_Dati_In_Appoggio_Giustificativi(ContestoImport& ctx, db::Connection& connessione,
                                            std::string_view tipo);

// The run time's Val: the number that the text begins with, read with "." as the decimal
// point whatever the regional settings (blanks, tabs and line ends skipped wherever they
// are; an optional sign, digits, one ".", an exponent E or D); a text that does not begin
// with a number gives 0 ("12,50" gives 12). A number too large for a double raises
// run-time error 6.
double ValConPunto(std::string_view testo);

// An amount in euro as lire: times 1936.27, rounded to the lira, halves away from zero.
double LireDaEuro(double euro);
// An amount in lire as euro: divided by 1936.27, rounded to the cent, halves away from
// zero.
double EuroDaLire(double lire);

// A document record of the reduced layout (no payment method code and text) brought into
// the places of the full one, in ctx.CampiRecordImport: slot 20 takes slot 18 (the
// installation number), 19 takes 17 (partner's name), 18 takes 16 (partner's tax code);
// then slot 16 becomes "5" and slot 17 "UT_Vordan", the payment method that every document
// of a pro-forma file is given.
void CompletaTracciatoRidottoDocumento(ContestoImport& ctx);

}  // namespace vordan::import
