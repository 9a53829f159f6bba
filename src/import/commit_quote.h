#pragma once
// The commit of staged cost shares (GiustifCorsi_PROVVI) into GiustifCorsi: the walk of the
// ordinary import, which keeps each document's remaining amount up to date, and the bulk
// copy of the import into an empty database.
//
// Each commit is one transaction: a failure leaves GiustifCorsi, the documents and the
// staged rows as they were. The current operator is the session's (gGrupOpe, gOperatore).
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// The importable staged shares, in file order, except those of the CIF pool document
// "000000" and the flat-rate ones (CIF year "0000"): matched on document, activity, item,
// sub-item and CIF year (whatever the operator); a match is overwritten (after the overwrite
// question when the run asks), otherwise the share is added. After each share its
// document's remaining amount is recomputed for the current operator. Errors reach the
// caller.
void Carica_Dati_su_Definitivo_QQPP(ContestoImport& ctx, db::Connection& connessione);

// The import into an empty database: every staged share without an error copied in one
// statement, untested and unasked; ctx.NumQQPPAcquisiti is the number copied. False after
// a failure, reported in a message and in the import log (nothing copied).
bool Carica_Dati_su_Definitivo_QQPP_sql_PF(ContestoImport& ctx, db::Connection& connessione);

// The document's remaining amount for the current operator (gGrupOpe, gOperatore): its
// taxable + VAT + other charges (0 when below one cent) less the operator's cost shares and
// less every head-office share of the number, into ImportoParzialeEuro (to cents) and
// ImportoParziale (whole lire), halves to even. A document the operator does not have
// raises 3021, a Null total 94.
void AggiornaImportoParziale(db::Connection& connessione, const std::string& ProgrGiustificativo);

}  // namespace vordan::import
