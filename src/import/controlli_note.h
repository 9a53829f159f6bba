#pragma once
// The checks of the staged credit notes (NoteAccredito_PROVVI, records D and F) before the
// partner check and their commit, run in this order: amounts, required fields and the
// invoice they reduce; the operator; VAT, payment and a key given twice in the file. Each
// walk visits the rows still unrejected and marks the ones it refuses
// (controllo_appoggio.h), so a row carries the first failure only. The answer is that of
// the walks: false when the user blocked the import, or after an unexpected failure.
//
// Amounts are compared in cents (halves to the even cent); no amount counts as 0, as the
// commit stores it. Dates are matched by their day.
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// Five walks: the total against its parts; number, date, counterpart and its tax code
// given; the invoice referred to exists (any document, type and operator with that number,
// day and tax code); the credit notes charged against it, this one included, do not exceed
// its total (a stored document with the credit note's own key is the one it replaces);
// no document other than a credit note has the credit note's own key.
bool Controlla_Dati_In_Appoggio_NNAA1(ContestoImport& ctx, db::Connection& connessione);

// Rows of another operator. The full layout accepts an operator whose group, code and "-"
// begin the ProgrAttivita of some activity; the reduced layout accepts none, whatever its
// directive.
bool Controlla_Dati_In_Appoggio_NNAA2(ContestoImport& ctx, db::Connection& connessione);

// Three walks: a negative VAT; a cash payment above 1032.91 euro in all, an alternative
// payment without its description; then a key (type, number, day, tax code) that an
// earlier unrejected row of the file has already: every later row is marked
// "CHIAVE NON UNIVOCA", without prompt.
bool Controlla_Dati_In_Appoggio_NNAA3(ContestoImport& ctx, db::Connection& connessione);

}  // namespace vordan::import
