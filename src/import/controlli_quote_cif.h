#pragma once
// The checks of the staged cost shares (GiustifCorsi_PROVVI, records C) that follow the
// activity and document check, run in this order: no share of an ordinary document on the
// CIF item 'e'; the document's partner is a partner of the share's activity; the CIF
// annuality of the CIF pool shares agrees with the way indirect costs are managed; a
// delegated share lies on a sub-item its activity may delegate.
//
// These refusals are not the user's to answer: ERRORE gets the message alone, no prompt is
// shown, and the walk cannot be blocked. Progress moves only for a refused row, before it is
// marked. After an unexpected failure (reported in a message, ctx.ErroreImprevisto set)
// each answers false.
namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// Shares of an ordinary document on item 'e': "Quota parte CIF errata.". Such a share
// cannot be imported at all, so the whole import must fail: when a row is marked, the lines
// of every rejected C row are appended to the import log at once (the same lines the
// cost-share log gives, ctx.NumQQPPScartati counted), and the answer is false. The caller
// then ends the run as failed, without the cost-share commit and without writing those
// lines again. True when no row was marked.
bool Controlla_Dati_In_Appoggio_QQPP3(ContestoImport& ctx, db::Connection& connessione);

// Shares whose document carries a partner that is not a partner of the share's activity:
// "Partner non presente per l'attività.". A document without partner (or not found) passes.
bool Controlla_Dati_In_Appoggio_QQPP4(ContestoImport& ctx, db::Connection& connessione);

// CIF pool shares ("000000"): under flat-rate management (the dossier's directive offers it
// and the operator chose exactly "S") every one must carry the annuality "0000"; otherwise
// none may. The others get "Annualità CIF non coerente con le scelte operate.". Nothing to
// do for a file of head-office costs only (dossier "CIF"). A dossier Corsi does not hold is
// an unexpected failure.
bool Controlla_Dati_In_Appoggio_QQPP5(ContestoImport& ctx, db::Connection& connessione);

// Delegated shares (QPdelegata 'S') of ordinary documents whose activity may not delegate
// the item and sub-item: "Delega non presente per sottovoce di spesa e attività.". Nothing
// to do for a file of head-office costs only.
bool Controlla_Dati_In_Appoggio_QQPP6(ContestoImport& ctx, db::Connection& connessione);

}  // namespace vordan::import
