#pragma once
// The export work tables of a dossier: copies, without keys, of the rows of ElencoGiustif,
// GiustifCorsi and GiustifSede that the file carries, selected by the database in one
// statement per step. They live from the build to the end of the run, as temporary tables
// of the connection: nothing of them is written into the database file (encrypted page by
// page), and two workstations exporting at once each have their own.
//
//   ExportTipoB  ordinary documents with a cost share on the dossier        records B
//   ExportTipoD  credit notes that refer to a B document                     records D
//   ExportTipoC  cost shares of B, E, D and F on the dossier, its CIF shares records C
//   ExportTipoE  CIF documents of the dossier (and every document with
//                head-office shares when the dossier has CIF shares), and the
//                invoices the F credit notes refer to                       records E
//   ExportTipoG  head-office shares of the E documents                       records G
//   ExportTipoF  CIF credit notes of the dossier (likewise), and those that
//                refer to an E document                                      records F
//   ExportTipoH  head-office shares of the F credit notes                    records H
//
// The dossier is selected by its number alone (Corsi.NumPratica); a document and its
// shares match on GrupOpe, Operatore and ProgrGiustificativo, never on AnnualitaCif; a
// credit note and its invoice on number, date and supplier tax code.
//
// Every statement binds the dossier number. A failing statement raises: only a table
// that is not there when it is dropped is passed over.
#include <string>
#include <utility>
#include <vector>

namespace vordan::db {
class Connection;
}

namespace vordan::transmission {

// The seven tables in the order of their counts and duplicate removal.
const std::vector<std::string>& TabelleExport();

// Some activity of the dossier has a cost share on the CIF pool document "000000".
bool EsisteQuotaCIFPratica(db::Connection& conn, const std::string& numPratica);

// Drops the seven tables, and those an earlier version left in the database file with
// their "2" copies; a missing table is no failure.
void EliminaTabelleExport(db::Connection& conn);
// Builds the seven tables for the dossier (they must not exist).
void CreaTabelleExport(db::Connection& conn, const std::string& numPratica);
// Merges the rows equal in every column of each table, keeping the first of each in its
// place.
void EliminaDoppiExport(db::Connection& conn);

// Each table with its row count, in the order of TabelleExport().
std::vector<std::pair<std::string, long>> ConteggiExport(db::Connection& conn);
// The counts as the developer mode shows them: one message, a line per table.
void MostraConteggiExport(db::Connection& conn);

}  // namespace vordan::transmission
