#include "database/crea_base_dati.h"

#include "database/queries.h"
#include "database/schema.h"
#include "platform/db/structure.h"

namespace vordan::database {

namespace {

// The accounting regimes: training year from 1 September, calendar year from 1 January.
void inserisciRegimiContabili(db::Connection& connessione) {
  connessione.execute(
      "INSERT INTO RegimeContabile (RegimeCont, PeriodoDal, PeriodoAl) VALUES "
      "('F', '01/09', '31/08'), ('S', '01/01', '31/12')");
}

}  // namespace

void creaBaseDatiCorrente(db::Connection& connessione) {
  db::Transaction transazione(connessione);
  for (const auto& t : tabelleCorrenti()) db::createTable(connessione, t);
  for (const auto& r : relazioniCorrenti()) db::createRelation(connessione, r);
  for (const auto& q : queryCorrenti()) db::createQuery(connessione, q);
  inserisciRegimiContabili(connessione);
  transazione.commit();
}

}  // namespace vordan::database
