#pragma once
// Totals of a document of the current operator (gGrupOpe, gOperatore) over its cost
// shares, head-office shares and credit notes; the next progressive number of a series;
// the doubling of single quotes. All read gConnessione and leave it as it was; database
// errors reach the caller.
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/variant.h"

namespace vordan {

namespace db {
class Connection;
}

// The sum of QuotaParteEuro of the document's GiustifCorsi / GiustifSede rows, over every
// AnnualitaCif, rounded to the cent (half away from zero); 0 when there is none. The first
// two take the current operator on gConnessione; the others the operator given, on `c`.
double CalcolaTotaleQuoteParte(const std::string& ProgrGiustificativo);
double CalcolaTotaleQuoteSede(const std::string& ProgrGiustificativo);
double CalcolaTotaleQuoteParte(db::Connection& c, const std::string& grupOpe, const Variant& operatore,
                               const std::string& ProgrGiustificativo);
double CalcolaTotaleQuoteSede(db::Connection& c, const std::string& grupOpe, const Variant& operatore,
                              const std::string& ProgrGiustificativo);

// For an invoice (TipoGiustif 1), the sum of ImportoTotaleEuro of the operator's documents
// that refer to it (its number, date and fiscal code), rounded to the cent; 0 for any other
// document or when none refers to it. A document that does not exist raises 3021.
double CalcolaTotaleNoteAccredito(const std::string& ProgrGiustificativo);

// The number after `ultimo`, left-padded with "0" to `lunghezza` ("000041" gives "000042";
// Null gives "000001"; a longer number is not cut: 999999 gives "1000000"). The value's
// leading number counts, as the run time's Val reads it.
std::string ProgressivoSeguente(const Variant& ultimo, int lunghezza);

// ProgressivoSeguente of the `campo` value of the last row of `query` (run on `c` with
// `parametri`; the caller orders it), as of Null when it gives no row. Every row the query
// gives is read: a caller asks for the last number alone (ORDER BY ... DESC LIMIT 1, or
// MAX, along an index), so that the cost does not follow the table's size.
std::string ProssimoProgressivo(db::Connection& c, std::string_view query, std::string_view campo,
                                int lunghezza, const std::vector<Variant>& parametri = {});

// The text with every single quote doubled.
std::string RaddoppiaApici(std::string_view testo);

}  // namespace vordan
