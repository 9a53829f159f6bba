#include "import/commit_tipi_pagamento.h"

#include <string>

#include "core/conversioni.h"
#include "import/carica_tipi_pagamento.h"
#include "import/contesto_import.h"
#include "import/copia_documento.h"
#include "import/copia_indicizzata.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/variant.h"

namespace vordan::import {

void Carica_Dati_su_Definitivo_GiustificativiTipoPag(ContestoImport& ctx, db::Connection& connessione) {
  ctx.NumTipoPagAcquisiti = 0;
  std::int64_t acquisiti = 0;
  db::Transaction transazione(connessione);
  SegnaImportabili(connessione, "ElencoGiustif_PROVVI");
  // The documents by their file's number, in an indexed copy: the table has no index on it.
  // The walk changes no file number, so the copy stays true.
  const CopiaIndicizzata documenti(connessione, "DocumentiPerNumeroFile", "ElencoGiustif",
                                   {"ProgrGiustificativo_UT"}, 1);
  const std::string aggiorna = "UPDATE ElencoGiustif SET CodPag=?1, AltroPag=?2 WHERE rowid IN (SELECT r FROM " +
                               documenti.nome() + " WHERE ProgrGiustificativo_UT=?3)";
  db::Recordset appoggio;
  // The row id finds each staged row again at once when it is saved (no key).
  appoggio.open(connessione, "SELECT rowid, * FROM ElencoGiustif_PROVVI WHERE IMPORTABILE ORDER BY NUM_RIGA");
  for (; !appoggio.eof(); appoggio.moveNext()) {
    ++acquisiti;
    connessione.execute(aggiorna, {appoggio.field("CodPag"), ConvertiInTesto(appoggio.field("AltroPag"), "str"),
                         appoggio.field("ProgrGiustificativo_UT")});
    AvanzaOperazione(ctx, "Carica_Dati_su_Definitivo_GiustificativiTipoPag");
  }
  transazione.commit();
  ctx.NumTipoPagAcquisiti = acquisiti;
}

void CaricaTipoPagamento(ContestoImport& ctx, db::Connection& connessione) {
  (void)Carica_Dati_In_Appoggio_Giustificativitipopag(ctx, connessione, "T");
  Carica_Dati_su_Definitivo_GiustificativiTipoPag(ctx, connessione);
}

}  // namespace vordan::import
