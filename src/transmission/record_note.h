#pragma once
// Records D (credit notes of the B documents, ExportTipoD, sorted by operator and
// progressive) and F (CIF credit notes, ExportTipoF, sorted by progressive alone): the
// credit note as a document, then the invoice it refers to (number, date dd/mm/yyyy,
// supplier tax code) and the partner. Full layout 24 fields; the reduced one leaves out
// the payment method code and text (22 fields).
namespace vordan::db {
class Connection;
}

namespace vordan::transmission {

class FileExport;

void ScriviRecordD(db::Connection& conn, FileExport& file);
void ScriviRecordD_PF(db::Connection& conn, FileExport& file);
void ScriviRecordF(db::Connection& conn, FileExport& file);
void ScriviRecordF_PF(db::Connection& conn, FileExport& file);

}  // namespace vordan::transmission
