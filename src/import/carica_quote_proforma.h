#pragma once
// The staging of an import file's cost shares (records "C") for the empty-database import:
// every C line copied into GiustifCorsi_PROVVI without field checks and without asking
// anything (that import trusts the file), in either layout.
namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// Carica_Dati_In_Appoggio_QQPP_PF: the C records of ctx.PercorsoFileImport into
// GiustifCorsi_PROVVI (emptied first), one row per C line and per empty line ("Riga
// vuota."), NUM_RIGA counting every line; ERRORE stays Null on a share row, and the
// activity and document keys of this database are left for the import to fill. The euro
// amount is the number its field begins with ("." as the decimal point); the lire amount
// is derived from it, 0 unless it is above 0. ctx.NumQQPPPresenti starts from 0. True at
// the end of the file; false when the import was blocked, or when a value its column cannot
// hold (an operator code that is no number, a sub-item above 255, a text longer than its
// column) ended the load (reported, ctx.ErroreImprevisto set; no retry under "DEBUG"). The
// rows saved before the end stay in every case.
bool Carica_Dati_In_Appoggio_QQPP_PF(ContestoImport& ctx, db::Connection& connessione);

}  // namespace vordan::import
