#pragma once
// The staged cost shares of an import into an empty database (GiustifCorsi_PROVVI, records
// C): each unrejected share is tied to its activity and, for an ordinary document, to the
// document's number in this database; then the CIF pool shares of every activity that
// admits no CIF are refused.
namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// Writes IDAttivita (the activity of this installation's operator in the file's dossier,
// the activity number prefixed by its operator under a multi-operator directive) and
// ProgrGiustificativo_VD ("000000" for a CIF pool share, else the number of the document
// appended under the file's number) into every unrejected share, one row of progress each.
// Then, activity by activity, CIF pool shares that the activity does not admit get the
// reason of Ctrl_CIF_Ammessi as their ERRORE; while the user asks to stop at every error
// they are asked once per activity, and may block the import there (that activity's
// shares left unmarked).
//
// A share whose activity or document is missing stops the operation as an unexpected
// failure (reported, ctx.ErroreImprevisto set, false), the rows not yet reached left as
// they were; started with "DEBUG", the developer is shown "Corso non presente " and the
// lookup instead, and the share goes on with activity 0 (or without document number).
// False also when the user blocked the import.
bool Controlla_Dati_In_Appoggio_QQPP_PF(ContestoImport& ctx, db::Connection& connessione);

}  // namespace vordan::import
