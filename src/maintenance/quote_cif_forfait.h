#pragma once
// The flat-rate CIF shares (document "000000", CIF year "0000") once placed automatically
// on uncertified activities with TipoPOR 4. At every start they are removed from the
// dossiers whose final statement is not printed, after a copy of the database file, and
// the dossiers already printed that keep them are listed.
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::maintenance {

// The empty lock flags ConsuntivoStampato and RevisoreRichiesto of every cost share set to
// 'N', in one transaction.
void CompletaFlagBloccoQuote(db::Connection& connessione);

// The removable shares, one line each: "N - IdAttivita - Importo qp CIF euro Q" and a line
// break; "" when none.
std::string ElencoQuoteCIFForfaitDaRimuovere(db::Connection& connessione);

// Deletes the shares that ElencoQuoteCIFForfaitDaRimuovere lists, in one transaction.
void EliminaQuoteCIFForfaitNonCertificate(db::Connection& connessione);

// The dossiers already printed that keep such shares, one line each: "N - CodDiret -
// AnnGest" and a line break; "" when none.
std::string ElencoPraticheDaSbloccareTesto(db::Connection& connessione);

// The whole correction on gConnessione, which it closes and reopens: flags completed; with
// shares to remove, exclusive access (refused: the program ends), a copy of the database
// file (failed: nothing is removed, the user is told, the start goes on), then, still
// holding the database exclusively, the notice, the report in ResocontiVD and the deletion;
// gConnessione is reopened in its normal mode at the end.
void RimuoviQuoteCIFNonCertificate();

// Lists the printed dossiers that keep flat-rate CIF shares on uncertified activities, in
// a notice and a report in ResocontiVD; nothing is changed.
void ElencaPraticheDaSbloccare(db::Connection& connessione);

}  // namespace vordan::maintenance
