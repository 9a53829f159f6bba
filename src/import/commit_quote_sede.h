#pragma once
// The commit of staged head-office CIF shares (GiustifSede_PROVVI) into GiustifSede: the
// checked commits of records G and H of the ordinary import, and the append of the import
// into an empty database.
//
// Each commit is one transaction: a failure leaves GiustifSede and the staged rows as they
// were and raises to the caller (the append reports it and answers false). Rows the user
// refuses, and rows that do not fit, are marked on the staged row (ERRORE, IMPORTABILE
// false) for the log writer. The overwrite question goes through the options dialog
// (ctx.MostraOpzioniImport), the answer through ctx.gRispostaSovrascrittura.
namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// Records G: a share must fit into its document's availability (the share it replaces
// given back) and may not be 0. Matched on document, item, sub-item and CIF year.
void Carica_Dati_su_Definitivo_CIFsede(ContestoImport& ctx, db::Connection& connessione);

// Records H (credit notes): the same availability test, then the room on the referenced
// invoice's share; a share of 0 passes. Matched on document, item and sub-item, whatever
// the CIF year: an overwrite takes the staged year.
void Carica_Dati_su_Definitivo_CIFsedeNegativi(ContestoImport& ctx, db::Connection& connessione);

// The import into an empty database: every importable staged share is added, counted as
// a record G, untested. False after a failure, reported in a message (nothing added).
bool Carica_Dati_su_Definitivo_CIFsede_PF(ContestoImport& ctx, db::Connection& connessione);

}  // namespace vordan::import
