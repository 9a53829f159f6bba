#pragma once
// The envelope of the file, the same in both layouts: the header Z (8 fields), the
// operator record A (7 fields) and the end record Z / EOF.
#include "transmission/chiave_export.h"

namespace vordan::db {
class Connection;
}

namespace vordan::transmission {

class FileExport;

inline constexpr const char* TipoFileTrasmissione = "BRENVO_ALLEGATO_GIUSTIFICATIVI_DI_SPESA_2001";

void ScriviRecordZ(FileExport& file, const ChiavePratica& chiave);
// The operator's row must exist (error 3021 otherwise).
void ScriviRecordA(db::Connection& conn, FileExport& file, const ChiavePratica& chiave,
                   const ContestoExport& contesto);
void ScriviRecordFine(FileExport& file);

}  // namespace vordan::transmission
