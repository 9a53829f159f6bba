#pragma once
// Records B (ordinary documents, ExportTipoB, sorted by operator and progressive) and E
// (CIF documents, ExportTipoE, sorted by progressive alone). The full layout has 21
// fields; the reduced one leaves out the payment method code and text (19 fields).
namespace vordan::db {
class Connection;
}

namespace vordan::transmission {

class FileExport;

void ScriviRecordB(db::Connection& conn, FileExport& file);
void ScriviRecordB_PF(db::Connection& conn, FileExport& file);
void ScriviRecordE(db::Connection& conn, FileExport& file);
void ScriviRecordE_PF(db::Connection& conn, FileExport& file);

}  // namespace vordan::transmission
