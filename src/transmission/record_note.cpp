/*
 * Writes the credit-note records D and F. Each has the document fields from CampiDocumento, the
 * invoice the note refers to, the partner and the installation number. The query adds the
 * reference and partner columns after the document columns. Each distinct row becomes one record
 * in the order given.
 */
#include "transmission/record_note.h"

#include <string>

#include "platform/db/connection.h"
#include "transmission/campi_documento.h"
#include "transmission/file_export.h"
#include "transmission/riga_record.h"

namespace vordan::transmission {

namespace {

void scriviNote(db::Connection& conn, FileExport& file, const char* lettera,
                const std::string& tabella, const char* ordine, bool completo) {
  auto q = conn.prepare(std::string("SELECT DISTINCT ") + ColonneDocumento +
                        ", NumFatturaAcc, DataFatturaAcc, CodFiscFatturaAcc, PartnerCodFiscale,"
                        " PartnerDenom FROM " + tabella + " ORDER BY " + ordine);
  // The reference columns start right after the document columns, whatever the layout. The payment
  // columns are always selected but written only in the full layout.
  constexpr int Riferimento = ColonneDocumentoContate;
  while (q.step()) {
    auto campi = CampiDocumento(q, lettera);
    if (completo) {
      campi.push_back(TestoCampo(q.column(ColonnaCodPag)));
      campi.push_back(TestoCampo(q.column(ColonnaAltroPag)));
    }
    // Count: 16 shared fields, 2 payment fields, 3 invoice fields, 2 partner fields and the
    // installation number give 24, or 22 without the payment fields.
    campi.push_back(TestoCampo(q.column(Riferimento)));
    // The importer reads the invoice's date as dd/mm/yyyy, like the document's own.
    campi.push_back(TestoData(q.column(Riferimento + 1)));
    // The supplier's tax code and the partner fields are written as text, unlike the invoice date
    // before them.
    campi.push_back(TestoCampo(q.column(Riferimento + 2)));
    campi.push_back(TestoCampo(q.column(Riferimento + 3)));
    campi.push_back(TestoCampo(q.column(Riferimento + 4)));
    campi.push_back(file.numInstall());
    file.scriviRecord(campi);
  }
}

constexpr const char* OrdineD = "GrupOpe, Operatore, ProgrGiustificativo";
constexpr const char* OrdineF = "ProgrGiustificativo";

}  // namespace

void ScriviRecordD(db::Connection& conn, FileExport& file) {
  scriviNote(conn, file, "D", "ExportTipoD", OrdineD, true);
}
void ScriviRecordD_PF(db::Connection& conn, FileExport& file) {
  scriviNote(conn, file, "D", "ExportTipoD", OrdineD, false);
}
void ScriviRecordF(db::Connection& conn, FileExport& file) {
  scriviNote(conn, file, "F", "ExportTipoF", OrdineF, true);
}
void ScriviRecordF_PF(db::Connection& conn, FileExport& file) {
  scriviNote(conn, file, "F", "ExportTipoF", OrdineF, false);
}

}  // namespace vordan::transmission
