/*
 * Writes the three envelope records of an export through FileExport. The header and the operator
 * record end with the file's installation number, while the end record has only its two fields.
 * The operator record is read from the Operatore table by the dossier key.
 */
#include "transmission/record_busta.h"

#include <string>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "transmission/file_export.h"
#include "transmission/riga_record.h"

namespace vordan::transmission {

void ScriviRecordZ(FileExport& file, const ChiavePratica& chiave) {
  file.scriviRecord({"Z", TipoFileTrasmissione, chiave.grupOpe, std::to_string(chiave.operatore),
                     std::to_string(chiave.codDiret), chiave.annGest, chiave.numPratica,
                     file.numInstall()});
}

void ScriviRecordA(db::Connection& conn, FileExport& file, const ChiavePratica& chiave,
                   const ContestoExport& contesto) {
  auto q = conn.prepare(
      "SELECT GrupOpe, Operatore, Denominazione FROM Operatore WHERE GrupOpe = ?1 AND Operatore = ?2");
  q.bindAll({chiave.grupOpe, chiave.operatore});
  // With no operator row the call throws before anything is written, so the file gets no A record.
  if (!q.step()) throw db::makeError(db::errors::NoCurrentRecord);
  file.scriviRecord({"A", TestoCampo(q.column(0)), TestoCampo(q.column(1)), TestoCampo(q.column(2)),
                     contesto.eMail, contesto.sceltaForfaitPratica, file.numInstall()});
}

void ScriviRecordFine(FileExport& file) { file.scriviRecord({"Z", "EOF"}); }

}  // namespace vordan::transmission
