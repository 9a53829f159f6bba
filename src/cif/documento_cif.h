#pragma once
// What the pool and the flat-rate document share: their number, the flat-rate year, the
// lire conversion and the creation of a row for the current operator. Internal to the
// CIF sources.
#include <string>
#include <vector>

#include "platform/text/variant.h"

namespace vordan {
namespace db {
class Connection;
}

namespace cif {

inline constexpr const char* ProgrDocumentoCIF = "000000";
inline constexpr const char* AnnualitaForfait = "0000";

// Euro to lire at the fixed rate, kept to 2 decimals (an exact half goes to the even
// neighbour), as the CIF documents store them.
double lireDaEuro(double euro);

// Run-time error 6 unless `valore` is a finite number: an amount that no longer fits a
// Double must not reach the document.
double importoFinito(double valore);

// Adds the document `ProgrDocumentoCIF` / `annualita` for gGrupOpe and gOperatore, with
// no type, the amounts given (the other amount pairs 0), the lire beside the euro and
// empty partner fields; every other column keeps its default.
void aggiungiDocumentoCIF(db::Connection& connessione, const std::string& annualita,
                          const std::string& descrizione, const Variant& dataQuietanza,
                          double totaleEuro, double parzialeEuro);

// The rows (rowid, ascending) of the documents `ProgrDocumentoCIF` / `annualita`, whoever
// their operator. The documents are many, and their key begins with the operator: the
// rows are found through the key, one look-up for each operator the documents hold, not by
// reading every document.
std::vector<long long> righeDocumentoCIF(db::Connection& connessione, const std::string& annualita);

// The SQL name of the shares' key (GiustifCorsi) when it leads with the operator and the
// document, as the current one does; empty otherwise.
std::string chiaveQuoteOperatoreDocumento(db::Connection& connessione);

// The euro amounts (Null ones left out) of the shares on the document `ProgrDocumentoCIF` /
// `annualita`, whoever their operator, in the order of their rows: the order in which a read
// of the whole table adds them up. The shares are many and their key begins with the
// operator and the document: the rows are found along the key, one seek for each operator
// the shares hold; without that key, by reading the table.
std::vector<double> importiQuoteDocumentoCIF(db::Connection& connessione, const std::string& annualita);

}  // namespace cif
}  // namespace vordan
