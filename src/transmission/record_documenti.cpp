/*
 * Writes the document records B and E from their export tables, one record per distinct row.
 * CampiDocumento builds the 16 fields shared with the credit-note records and stops the export
 * when a date or an amount is missing. The layout flag adds only the two payment fields.
 */
#include "transmission/record_documenti.h"

#include <string>

#include "platform/db/connection.h"
#include "transmission/campi_documento.h"
#include "transmission/chiave_export.h"
#include "transmission/errore_export.h"
#include "transmission/file_export.h"
#include "transmission/riga_record.h"

namespace vordan::transmission {

namespace {

struct Importo {
  int colonna;
  const char* nome;
};

// Only these four amount columns are written. Each one must hold a number, and the text names what
// is missing in the message.
constexpr Importo ImportiEuro[] = {{11, "l'imponibile in euro"},
                                   {13, "l'IVA in euro"},
                                   {15, "gli altri oneri in euro"},
                                   {17, "l'importo totale in euro"}};

void scriviDocumenti(db::Connection& conn, FileExport& file, const char* lettera,
                     const std::string& tabella, const char* ordine, bool completo) {
  // DISTINCT makes identical rows of the export table give a single record. The partner's tax code
  // and name follow the document columns.
  auto q = conn.prepare(std::string("SELECT DISTINCT ") + ColonneDocumento +
                        ", PartnerCodFiscale, PartnerDenom FROM " + tabella + " ORDER BY " + ordine);
  while (q.step()) {
    auto campi = CampiDocumento(q, lettera);
    // Field count: the 16 fields of CampiDocumento, then 2 payment fields, 2 partner fields and
    // the installation number give 21. Without the payment fields the record has 19.
    if (completo) {
      campi.push_back(TestoCampo(q.column(ColonnaCodPag)));
      campi.push_back(TestoCampo(q.column(ColonnaAltroPag)));
    }
    campi.push_back(TestoCampo(q.column(ColonneDocumentoContate)));
    campi.push_back(TestoCampo(q.column(ColonneDocumentoContate + 1)));
    campi.push_back(file.numInstall());
    file.scriviRecord(campi);
  }
}

constexpr const char* OrdineB = "GrupOpe, Operatore, ProgrGiustificativo";
constexpr const char* OrdineE = "ProgrGiustificativo";

}  // namespace

std::string MessaggioDatoMancante(const std::string& grupOpe, const std::string& operatore,
                                  const std::string& progr, const std::string& cosa) {
  return "Il giustificativo " + progr + " dell'operatore " + grupOpe + operatore + " non ha " +
         cosa + ": il file di trasmissione non è stato creato.";
}

std::vector<std::string> CampiDocumento(const db::Statement& q, const char* lettera) {
  std::vector<std::string> campi;
  campi.reserve(21);
  campi.push_back(lettera);
  // Query columns 0 to 5 fill fields 1 to 6, so the error message can read group, operator and
  // progressive from fields 1 to 3.
  for (int c = 0; c < 6; ++c) campi.push_back(TestoCampo(q.column(c)));  // key to number
  const auto manca = [&](const std::string& cosa) {
    return ErroreExport(MessaggioDatoMancante(campi[1], campi[2], campi[3], cosa),
                        TitoloEsportazione, forms::Icon::Critical);
  };
  // The description comes before the number in the query, after it in the record.
  std::swap(campi[5], campi[6]);
  const Variant data = q.column(6);
  // A document without a valid date stops the whole export with an ErroreExport naming the
  // document. Nothing further is written for it.
  if (!valoreData(data)) throw manca("la data");
  campi.push_back(TestoData(data));
  campi.push_back(TestoCampo(q.column(7)));
  campi.push_back(TestoCampo(q.column(8)));
  // The second date is not checked, unlike the document date above.
  campi.push_back(TestoData(q.column(9)));
  for (const Importo& importo : ImportiEuro) {
    const Variant valore = q.column(importo.colonna);
    if (!valore.isNumber()) throw manca(importo.nome);
    campi.push_back(TestoImporto(valore.number()));
  }
  // "E" is written as a fixed field after the amounts.
  campi.push_back("E");
  return campi;
}

void ScriviRecordB(db::Connection& conn, FileExport& file) {
  scriviDocumenti(conn, file, "B", "ExportTipoB", OrdineB, true);
}
void ScriviRecordB_PF(db::Connection& conn, FileExport& file) {
  scriviDocumenti(conn, file, "B", "ExportTipoB", OrdineB, false);
}
void ScriviRecordE(db::Connection& conn, FileExport& file) {
  scriviDocumenti(conn, file, "E", "ExportTipoE", OrdineE, true);
}
void ScriviRecordE_PF(db::Connection& conn, FileExport& file) {
  scriviDocumenti(conn, file, "E", "ExportTipoE", OrdineE, false);
}

}  // namespace vordan::transmission
