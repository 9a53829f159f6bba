#pragma once
// The checks of the staged documents (ElencoGiustif_PROVVI, records B and E) before their
// commit, run in this order: the partner is registered; the document is this
// installation's operator's, or that of an operator whose activities the database holds;
// amounts and payment data. Each walks the rows still unrejected and marks the ones it
// refuses (controllo_appoggio.h); the answer is that of the walk: false when the user
// blocked the import, or after an unexpected failure.
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// Rows with a partner tax code whose code no activity of any dossier has among its
// partners: "GrupOpe_UT - Codice del Partner non presente.".
bool Controlla_Dati_In_Appoggio_Giust_Part1(ContestoImport& ctx, db::Connection& connessione);

// Rows of another operator (group and code of the file against gGrupOpe/gOperatore). The
// full layout, or a multi-operator directive, accepts an operator whose group, code and
// "-" begin the ProgrAttivita of some activity; the reduced layout of one operator accepts
// none.
bool Controlla_Dati_In_Appoggio_Giust_Part2(ContestoImport& ctx, db::Connection& connessione);

// Two walks: first a negative VAT; then, of the rows left, payment code 4 (cash) above
// 1032.91 euro in all, and payment code 5 without the description of the other mode.
// Amounts are compared in cents; only the second walk shows progress.
bool Controlla_Dati_In_Appoggio_Giust_Part3(ContestoImport& ctx, db::Connection& connessione);

// Whether CorsiPartner holds the tax code, for any activity.
bool EsistePartner(db::Connection& connessione, const std::string& codiceFiscale);

}  // namespace vordan::import
