/*
 * Schema upgrades for the decoding tables: tables created from their schema definitions,
 * Corsi.ProgrAttivita rebuilt under its current definition, and RegimeContabile filled with its
 * two regimes. The ProgrAttivita rebuild works as rename, add, copy, drop, all inside one
 * transaction that is committed only after the old column is gone. RegimeContabile is created and
 * filled together, and the existence check keeps a second run from adding duplicate rows.
 */
#include "database/tabelle_decodifica_struttura.h"

#include <algorithm>

#include "database/nomi.h"
#include "database/schema.h"
#include "platform/db/structure.h"

namespace vordan::database {

namespace {

// Where the activity file puts the activity's progressive number.
constexpr int kPosizioneProgrAttivita = 6;

// False also when the column is missing. After the rebuild the column is no longer Integer, so a
// repeated upgrade skips the conversion.
bool eColonnaIntera(db::Connection& connessione, std::string_view tabella,
                    std::string_view nome) {
  const auto colonne = db::listColumns(connessione, tabella);
  const auto trovata = std::find_if(colonne.begin(), colonne.end(),
                                    [&](const db::ColumnDef& c) { return stessoNome(c.name, nome); });
  return trovata != colonne.end() && trovata->type == db::JetType::Integer;
}

}  // namespace

void CreaTabellaVociSpesaDirettiva(db::Connection& connessione) {
  db::createTable(connessione, tabella("VociSpesaDirettiva"));
}

void CreaTabellaDirettiveMultiOp(db::Connection& connessione) {
  if (db::tableExists(connessione, "DirettiveMultiOp")) return;
  db::createTable(connessione, tabella("DirettiveMultiOp"));
}

void AggiornaCampoProgrAttivita(db::Connection& connessione) {
  // Running again after a successful conversion does nothing.
  if (!eColonnaIntera(connessione, "Corsi", "ProgrAttivita")) return;
  db::Transaction transazione(connessione);
  db::renameColumn(connessione, "Corsi", "ProgrAttivita", "old_ProgrAttivita");
  // The new column goes in at the activity file's position, so the column order stays the same
  // after the rebuild.
  db::addColumn(connessione, "Corsi", colonna("Corsi", "ProgrAttivita"), kPosizioneProgrAttivita);
  // A number stored into a text column is kept as its text.
  connessione.execute("UPDATE Corsi SET ProgrAttivita = old_ProgrAttivita");
  // Dropped only after the copy, so the values leave the old column only once they are in the new
  // one.
  db::dropColumn(connessione, "Corsi", "old_ProgrAttivita");
  transazione.commit();
}

void CreaTabellaRegimeContabile(db::Connection& connessione) {
  if (db::tableExists(connessione, "RegimeContabile")) return;
  db::Transaction transazione(connessione);
  db::createTable(connessione, tabella("RegimeContabile"));
  // Runs inside this transaction, so the table is committed only together with its rows.
  InserisciRegimiContabili(connessione);
  transazione.commit();
}

// Has no transaction of its own: it takes the caller's transaction.
void InserisciRegimiContabili(db::Connection& connessione) {
  // Training year from 1 September, calendar year from 1 January.
  connessione.execute(
      "INSERT INTO RegimeContabile (RegimeCont, PeriodoDal, PeriodoAl) VALUES ('F', '01/09', '31/08')");
  connessione.execute(
      "INSERT INTO RegimeContabile (RegimeCont, PeriodoDal, PeriodoAl) VALUES ('S', '01/01', '31/12')");
}

}  // namespace vordan::database
