#pragma once
// Records G (head-office shares of the E documents, ExportTipoG) and H (of the F credit
// notes, ExportTipoH): ten fields, the same in both layouts; the amount keeps its sign.
namespace vordan::db {
class Connection;
}

namespace vordan::transmission {

class FileExport;

void ScriviRecordG(db::Connection& conn, FileExport& file);
void ScriviRecordH(db::Connection& conn, FileExport& file);
// The pro-forma file writes the same records.
inline void ScriviRecordG_PF(db::Connection& conn, FileExport& file) { ScriviRecordG(conn, file); }
inline void ScriviRecordH_PF(db::Connection& conn, FileExport& file) { ScriviRecordH(conn, file); }

}  // namespace vordan::transmission
