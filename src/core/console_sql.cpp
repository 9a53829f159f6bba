/*
 * Runs the developer's SQL console. After the DEBUG check, one input box offers the remembered
 * statement gUltimaSQLDebug, or the example when none is remembered. Each statement goes to
 * connessione() through esegui, and a caught exception turns into a new prompt for a correction.
 */
#include "core/console_sql.h"

#include <exception>
#include <string>

#include "core/connessioni.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"

namespace vordan {

namespace {

constexpr const char* TitoloConsole = "INCOLLARE QUI LA STRINGA SQL";
constexpr const char* EsempioSQL = "Update Corsi set TipoRapporto='IN' WHERE IdAttivita=123456";
constexpr const char* InvitoCorreggi =
    "Se devi forzare i dati per testare le casisitiche Voucher, Larsa, Modulo Apprendistato, "
    "Intervento Handicap, Formazione Diretta\r\npuoi eseguire le query ora.";

// True when the statement ran.
bool esegui(const std::string& sql) {
  try {
    connessione().execute(sql);
    return true;
  } catch (const std::exception&) {
    // Any std::exception from the engine is swallowed here; the loop below only asks again, so the
    // engine's error text is never shown.
    return false;
  }
}

}  // namespace

void ConsoleSQLDebug() {
  if (!ModalitaDebug()) return;
  std::string& ultima = stato().gUltimaSQLDebug;
  if (ultima.empty()) ultima = EsempioSQL;
  std::string sql = forms::runTime().input(
      std::string(InvitoCorreggi) + "\r\nAltrmenti scegli annulla", TitoloConsole, ultima);
  if (sql.empty()) return;
  // Only the first answer is stored, before it runs, so a statement that then fails is still the
  // one offered at the console's next opening.
  ultima = sql;
  // A failed statement comes back to be corrected; the correction is not remembered.
  while (!esegui(sql)) {
    sql = forms::runTime().input(InvitoCorreggi, TitoloConsole, sql);
    if (sql.empty()) return;
  }
}

}  // namespace vordan
