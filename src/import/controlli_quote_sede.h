#pragma once
// The checks of the staged head-office CIF shares (GiustifSede_PROVVI, records G and H)
// before their commit, run in this order: the document exists, is a CIF document and is
// paid (its number in this database is written back into ProgrGiustificativo_VD); the
// expense item is a CIF item and has the sub-item; the document's type suits the record
// kind. Each walks the rows still unrejected and marks the ones it refuses
// (controllo_appoggio.h); the prompt's key is the row's group, operator, document, item and
// sub-item joined by " - ", also left in ctx.gChiaveGiustifImport. The answer is that of the
// walk: false when the user blocked the import, or after an unexpected failure.
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// The document under the file's key (group, operator and number of the file), of any
// operator and CIF year of this database.
bool Controlla_Dati_In_Appoggio_CIFsede1(ContestoImport& ctx, db::Connection& connessione);

// The item is the CIF item of at least one directive (any year), and the sub-item exists.
bool Controlla_Dati_In_Appoggio_CIFsede2(ContestoImport& ctx, db::Connection& connessione);

// `tipoRecord` "G": the document may not be a credit note; "H": it must be one; any other
// kind: no test. The document is read under this installation's key written back by
// Controlla_Dati_In_Appoggio_CIFsede1; a row whose document is not there is refused as
// missing. The walk shows the first check's name as its progress.
bool Controlla_Dati_In_Appoggio_CIFsedeTipo(ContestoImport& ctx, db::Connection& connessione,
                                            const std::string& tipoRecord);

}  // namespace vordan::import
