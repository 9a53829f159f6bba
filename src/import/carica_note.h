#pragma once
// The staging of the credit notes of an ordinary import: records "D" (credit notes) or "F"
// (credit notes of CIF documents) of ctx.PercorsoFileImport into NoteAccredito_PROVVI,
// every field checked in field order, the first failure written into ERRORE.
#include <optional>
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// True when the file was read to its end; false when the user blocked the import at the
// per-row prompt or an unexpected failure ended the run (ctx.ErroreImprevisto set).
bool Carica_Dati_In_Appoggio_NNAA(ContestoImport& ctx, db::Connection& connessione,
                                  std::string_view tipo);

// What both credit-note loaders share.
namespace note {

// A reduced-layout record (no payment mode) read with the full layout's positions: fields
// 16 to 21 move up to 18 to 23, and the payment mode becomes "5" with the text
// "UT_Vordan". Nothing changes for a full-layout file or another record kind.
void CompletaTracciatoRidotto(ContestoImport& ctx);

// The number that the text spells with "." as the decimal point, read from the left as far
// as it reads as one ("12,50" is 12, "" and "abc" are 0). Nothing when it does not fit a
// double.
std::optional<double> LeggiImporto(std::string_view testo);

// Euro to whole lire, halves away from zero.
double InLire(double euro);

}  // namespace note

}  // namespace vordan::import
