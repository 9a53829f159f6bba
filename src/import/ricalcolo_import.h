#pragma once
// The import into an empty database copies the file's rows in bulk, so what the ordinary
// import resolves row by row is resolved here over whole tables: the definitive document
// number of the staged head-office and cost shares, the activity of the staged cost shares,
// then, after the commit, the documents' CIF flag and remaining amounts. In an empty
// database the imported rows are the only rows, so nothing filters by operator or dossier.
//
// Each routine is one transaction: a failure leaves the tables as they were.
namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// Staged head-office shares take the number of the imported document that had their
// number in the file; a share no document matches keeps its number.
void ValorizzaProgrGiust_In_Appoggio_CIFsede_PF(db::Connection& connessione);

// Staged cost shares take their document's number, then their activity: first by the
// activity's whole code (year, grouping, start year, code); a share still without one, by
// the code made of the activity's operator group, operator, "-" and the staged number
// (year and start year, not the grouping); a share still without one, by the numbers the
// file carries for the activity in the form of the file's directive-year (`multiop`: run
// by several operators), as the export writes them from ProgrAttivita ("00301" as 301,
// "B00012-010" as B, 12, 10), with the keys of the look-up by text of that form.
// Unresolved shares keep a Null activity; under "DEBUG" a message tells that some are left.
void Valorizza_IdAttivita_ProgrGiustificativo_QQPP_PF(db::Connection& connessione, bool multiop);

// Staged shares numbered "000000" in the file belong to the CIF pool: "000000" here too.
void Valorizza_ProgrAttivita_qqppCIF_PF(db::Connection& connessione);

// A document is a CIF document ('S') exactly when some head-office share carries its
// number, otherwise 'N'; the "000000" documents keep theirs. False after a failure,
// written to the import log.
bool AggiornaFlagCostoIndirettoFunzionamento(ContestoImport& ctx, db::Connection& connessione);

// Every document but the "000000" ones gets its remaining amount (total less the current
// operator's cost shares less the head-office shares, to cents) and its lire (whole,
// halves to even; 0 when the euro amount is 0). False after a failure, reported in a
// message.
bool AggiornaImportiParziali(ContestoImport& ctx, db::Connection& connessione);

}  // namespace vordan::import
