/*
 * Writes records G and H from the ExportTipoG and ExportTipoH work tables through one shared loop.
 * Each line has ten fields: the letter, the five key columns as text, the amount, a fixed "E",
 * AnnualitaCIF and the installation number.
 */
#include "transmission/record_sede.h"

#include <string>

#include "platform/db/connection.h"
#include "transmission/campi_documento.h"
#include "transmission/chiave_export.h"
#include "transmission/errore_export.h"
#include "transmission/file_export.h"
#include "transmission/riga_record.h"

namespace vordan::transmission {

namespace {

void scriviQuoteSede(db::Connection& conn, FileExport& file, const char* lettera,
                     const std::string& tabella) {
  // DISTINCT covers the seven columns read, so rows that differ only in other columns give one
  // line.
  auto q = conn.prepare(
      "SELECT DISTINCT GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
      " QuotaParteEuro, AnnualitaCIF FROM " + tabella +
      " ORDER BY GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa");
  while (q.step()) {
    std::vector<std::string> campi = {lettera};
    for (int c = 0; c < 5; ++c) campi.push_back(TestoCampo(q.column(c)));
    const Variant importo = q.column(5);
    // A Null or non-numeric amount stops the whole export, naming the row's GrupOpe, Operatore and
    // document. The letter sits in campi[0].
    if (!importo.isNumber())
      throw ErroreExport(MessaggioDatoMancante(campi[1], campi[2], campi[3],
                                               "l'importo di una quota parte di sede"),
                         TitoloEsportazione, forms::Icon::Critical);
    campi.push_back(TestoImporto(importo.number()));
    campi.push_back("E");
    campi.push_back(TestoCampo(q.column(6)));
    campi.push_back(file.numInstall());
    file.scriviRecord(campi);
  }
}

}  // namespace

void ScriviRecordG(db::Connection& conn, FileExport& file) {
  scriviQuoteSede(conn, file, "G", "ExportTipoG");
}
void ScriviRecordH(db::Connection& conn, FileExport& file) {
  scriviQuoteSede(conn, file, "H", "ExportTipoH");
}

}  // namespace vordan::transmission
