#pragma once
// The two CIF pseudo-documents of ElencoGiustif, both numbered "000000": the yearly pool
// (AnnualitaCif = the year) that the head office's indirect costs of that year are
// split into, and the flat-rate document (AnnualitaCif "0000") that carries every
// activity's flat-rate CIF share. A pool is one value per year for the whole database:
// it is found by number and year alone, whoever the operator.
//
// Every routine works on the daily connection, each one's writes in one transaction,
// and raises database and run-time errors to its caller.
#include <string>

namespace vordan {

// Rewrites the pool of `AnnualitaCIF` from the sums: total = head-office shares of the
// year less those on credit notes, remaining = total less the year's "000000" cost
// shares (negative values are kept), lire = euro x 1936.27 to 2 decimals, payment date =
// the latest one among the documents behind the year's head-office shares. Creates the
// row for gGrupOpe/gOperatore when the year has none. Does nothing for "0000", for an
// empty year and on an empty document table. Overflow of a sum raises run-time error 6.
void RicalcolaCIFSede(const std::string& AnnualitaCIF);
// The same, for a caller that knows whether the database holds any CIF share of a year
// (document "000000", year other than "0000"): when it holds none, the cost shares, many
// and without an index to find those, are not read for the year's sum, which is zero.
void RicalcolaCIFSede(const std::string& AnnualitaCIF, bool quoteCIFAnnualita);

// The remaining amount (euro) of the pool of gAnnualitaCIF as stored. A year without a
// pool row is recomputed first, and the answer is then the new row's amount (0 when the
// document table is empty and no row could be made). A stored Null raises error 94.
double CalcolaImportoCIFSede();

// Makes sure the flat-rate document exists: every flat-rate row without a payment date
// gets today's; existing rows have their partner fields emptied and keep their amounts;
// when there is none, one is added for gGrupOpe/gOperatore with zero amounts.
void CreaGiustificativoForfaitCIF();

// The CIF year to propose for the dossier: the highest year of its per-year CIF shares;
// else (only flat-rate shares, or none) the highest year of the head-office shares;
// else "2005".
std::string LeggiAnnualitaCIFMassima(const std::string& NumPratica);

}  // namespace vordan
