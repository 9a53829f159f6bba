#include "import/coerenza_import.h"

#include <string>

#include "import/contesto_import.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"

namespace vordan::import {

void LeggiVoceSpesaCIFImport(ContestoImport& ctx, db::Connection& connessione, const std::string& CodDiret,
                             int AnnGest) {
  db::Statement s = connessione.prepare(
      "SELECT CodVoceSpesa FROM VociSpesaDirettiva WHERE CodDocumento = ?1 AND AnnoGestione = ?2"
      " AND CostoIndirettoFunzionamento = ?3");
  s.bindAll({CodDiret, std::to_string(AnnGest), "S"});
  ctx.gVoceSpesaCIFImport = s.step() ? s.column(0).asString() : std::string();
}

bool ControllaCoerenzaLireEuroGiustificativi(db::Connection& connessione, std::string_view base) {
  // Column names are the program's own: only the two money columns are accepted.
  if (base != "ImportoTotale" && base != "ImportoParziale")
    throw db::makeError(db::errors::ItemNotFound, std::string(base));
  const std::string lire(base);
  return connessione
      .scalar("SELECT COUNT(*) FROM ElencoGiustif WHERE ROUND((1936.27 * " + lire + "Euro) - " + lire + ", 2) > 1")
      .number() == 0;
}

bool ControllaCoerenzaLireEuroQuoteParte(db::Connection& connessione) {
  return connessione.scalar("SELECT COUNT(*) FROM GiustifCorsi WHERE ROUND(ABS(QuotaParte - (QuotaParteEuro * 1936.27)), 2) > 1")
             .number() == 0;
}

}  // namespace vordan::import
