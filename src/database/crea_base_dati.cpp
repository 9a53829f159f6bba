/*
 * Creates the tables, then the relations between them, then the stored queries, then the regime
 * rows, all in one transaction committed at the end. An exception anywhere skips the commit.
 */
#include "database/crea_base_dati.h"

#include "database/queries.h"
#include "database/schema.h"
#include "database/tabelle_decodifica_struttura.h"
#include "platform/db/structure.h"

namespace vordan::database {

void creaBaseDatiCorrente(db::Connection& connessione) {
  db::Transaction transazione(connessione);
  for (const auto& t : tabelleCorrenti()) db::createTable(connessione, t);
  for (const auto& r : relazioniCorrenti()) db::createRelation(connessione, r);
  for (const auto& q : queryCorrenti()) db::createQuery(connessione, q);
  InserisciRegimiContabili(connessione);
  transazione.commit();
}

}  // namespace vordan::database
