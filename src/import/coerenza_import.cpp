/*
 * Runs the SQL checks used after an import. One query reads the CIF expense item into the context.
 * One removes duplicated documents inside a transaction and logs any keys still shared. Two count
 * the rows whose lire amount disagrees with the euro amount at 1936.27 lire to the euro.
 */
#include "import/coerenza_import.h"

#include <string>

#include "core/errore_intercettato.h"
#include "import/contesto_import.h"
#include "import/registro_import.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/statement.h"

namespace vordan::import {

void LeggiVoceSpesaCIFImport(ContestoImport& ctx, db::Connection& connessione, const std::string& CodDiret,
                             int AnnGest) {
  db::Statement s = connessione.prepare(
      "SELECT CodVoceSpesa FROM VociSpesaDirettiva WHERE CodDocumento = ?1 AND AnnoGestione = ?2"
      " AND CostoIndirettoFunzionamento = ?3");
  // All three values are bound as text, the year turned into digits with to_string.
  s.bindAll({CodDiret, std::to_string(AnnGest), "S"});
  // With no matching row the item is an empty string; when several rows match, only the first is
  // read.
  ctx.gVoceSpesaCIFImport = s.step() ? s.column(0).asString() : std::string();
}

bool RimuoviGiustificativiChiaveDuplicata(ContestoImport& ctx, db::Connection& connessione) {
  // Each log message is framed by an empty line before and after it.
  const auto scrivi = [&ctx](std::string_view testo) {
    ScriviRigaFileLog(ctx, "");
    ScriviRigaFileLog(ctx, testo);
    ScriviRigaFileLog(ctx, "");
  };
  try {
    db::Transaction transazione(connessione);
    // The file key is the operator's number together with the operator: two operators'
    // files may number their documents alike, and neither is the other's duplicate.
    connessione.execute(
        "DELETE FROM ElencoGiustif WHERE ProgrGiustificativo <> ?1 AND CostoIndirettoFunzionamento = ?2"
        " AND EXISTS (SELECT 1 FROM ElencoGiustif AS ElencoGiustif_1"
        " WHERE ElencoGiustif_1.CostoIndirettoFunzionamento = ?3"
        " AND ElencoGiustif_1.GrupOpe_UT = ElencoGiustif.GrupOpe_UT"
        " AND ElencoGiustif_1.Operatore_UT = ElencoGiustif.Operatore_UT"
        " AND ElencoGiustif_1.ProgrGiustificativo_UT = ElencoGiustif.ProgrGiustificativo_UT)",
        {"000000", "N", "S"});
    // Documents typed in by hand carry no file key: they are no duplicates of one another.
    const bool restanoDoppi =
        connessione
            .prepare("SELECT COUNT(*) AS Doppi FROM ElencoGiustif WHERE ProgrGiustificativo_UT IS NOT NULL"
                     " GROUP BY GrupOpe_UT, Operatore_UT, ProgrGiustificativo_UT HAVING COUNT(*) > 1")
            .step();
    // The count above ran inside the transaction, after the delete, and its log line is written
    // only once the commit has returned.
    transazione.commit();
    if (restanoDoppi) scrivi("Esistono ancora giustificativi con chiave duplicata.");
  } catch (...) {
    (void)erroreCorrente();
    // An exception from the delete, the count or the commit ends here with this log line and
    // false.
    scrivi("Errore durante la rimozione di giustificativi con chiave duplicata.");
    return false;
  }
  return true;
}

bool ControllaCoerenzaLireEuroGiustificativi(db::Connection& connessione, std::string_view base) {
  // Column names are the program's own: only the two money columns are accepted.
  if (base != "ImportoTotale" && base != "ImportoParziale")
    throw db::makeError(db::errors::ItemNotFound, std::string(base));
  // The name is checked before it is joined into the SQL text, which is why only the two fixed
  // names get through.
  const std::string lire(base);
  // At 100 euro the expected amount is 193627 lire: a stored 193625 is 2 short and counted, 193626
  // is 1 short and passes.
  return connessione
      .scalar("SELECT COUNT(*) FROM ElencoGiustif WHERE ROUND((1936.27 * " + lire + "Euro) - " + lire + ", 2) > 1")
      .number() == 0;
}

bool ControllaCoerenzaLireEuroQuoteParte(db::Connection& connessione) {
  // With ABS the test works both ways: QuotaParteEuro 10 gives 19362.7 lire, so QuotaParte 19362
  // passes (0.7 off) and 19361 fails (1.7 off).
  return connessione.scalar("SELECT COUNT(*) FROM GiustifCorsi WHERE ROUND(ABS(QuotaParte - (QuotaParteEuro * 1936.27)), 2) > 1")
             .number() == 0;
}

}  // namespace vordan::import
