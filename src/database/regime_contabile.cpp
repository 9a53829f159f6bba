#include "database/regime_contabile.h"

#include <exception>

#include "core/cfileini.h"
#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace vordan::database {

void LeggiRegimeContabile(db::Connection& connessione) {
  StatoGlobale& s = stato();
  try {
    db::Recordset operatore;
    operatore.open(connessione,
                   "SELECT RegimeContabile, ForfaitCIF FROM Operatore ORDER BY GrupOpe, Operatore");
    s.gRegimeContabile.clear();
    if (!operatore.eof()) {
      s.gRegimeContabile = ConvertiInTesto(operatore.field("RegimeContabile"), "str");
      s.gSceltaForfaitOperatore = ConvertiInTesto(operatore.field("ForfaitCIF"), "str");
    }
    operatore.close();
    fileINI().setSezione("Versione320");
    s.gAnnualitaCIF = fileINI().Leggi("AnnualitaCif", "");
  } catch (const std::exception&) {
    s.gRegimeContabile.clear();
  }
}

}  // namespace vordan::database
