/*
 * Sums the still-importable staged cost shares of one document, leaving one staged line out.
 */
#include "import/quote_importabili.h"

#include "platform/db/connection.h"

namespace vordan::import {

double SommaQuoteParteImportabili(db::Connection& connessione, const std::string& progrGiustificativo,
                                  std::int64_t numRiga) {
  const Variant somma = connessione.scalar(
      "SELECT SUM(QuotaParteEuro) AS SommaImportabili FROM GiustifCorsi_PROVVI WHERE ProgrGiustificativo_VD = ?1"
      " AND ERRORE IS NULL AND IDAttivita > 0 AND NUM_RIGA <> ?2",
      {progrGiustificativo, numRiga});
  // SUM over no matching rows gives Null, so a document with no such share answers 0.
  return somma.isNull() ? 0 : somma.number();
}

}  // namespace vordan::import
