/*
 * Decides whether CIF shares are refused on an activity: true when the working dossier's client
 * companies were never downloaded, or when they all belong to one operator; each true case sets
 * its own reason in `messaggio`.
 */
#include "import/ammissione_cif.h"

#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/text/convert.h"

namespace vordan::import {

bool Ctrl_CIF_Ammessi(db::Connection& connessione, std::int32_t idAttivita, std::string& messaggio) {
  const StatoGlobale& s = stato();
  const Variant scarico = connessione.scalar(
      "SELECT COUNT(*) FROM ScaricoAziendeCorsi WHERE NumPratica = ?1 AND AnnGest = ?2 AND "
      "CodDiret = ?3",
      {s.gNumPratica, s.gAnnGest, s.gCodDiret});
  if (text::CDbl(scarico) == 0) {
    messaggio = "Impossibile determinare se CIF ammessi su attività";
    return true;
  }
  // Client companies that all belong to one operator make the activity direct training.
  const Variant operatori = connessione.scalar(
      "SELECT COUNT(*) FROM (SELECT DISTINCT AzGruppoOperatore, AzCodOperatore FROM "
      "AziendeCorsi WHERE IdAttivita = ?1)",
      {static_cast<std::int64_t>(idAttivita)});
  // Exactly one distinct (group, code) pair makes it direct training. An activity with no client
  // companies counts zero and falls through to admitted.
  if (text::CDbl(operatori) == 1) {
    messaggio = "Formazione Diretta, CIF non ammessi su attività";
    return true;
  }
  messaggio.clear();
  return false;
}

}  // namespace vordan::import
