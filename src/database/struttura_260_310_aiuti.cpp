/*
 * Helpers for the structure steps that change the database in place, with every column name
 * compared through stessoNome. A missing column is added from the current schema definition,
 * placed after the columns that precede it there, and existing rows are filled when it is text. A
 * query definition can be built from a chosen text, and the query text before the 3.1.0 step can
 * be looked up. A stored query is replaced only when the new text keeps every column the old one
 * showed.
 */
#include "database/struttura_260_310_aiuti.h"

#include <algorithm>
#include <vector>

#include "database/generazioni.h"
#include "database/nomi.h"
#include "database/queries.h"
#include "database/schema.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/structure.h"

namespace vordan::database::struttura260 {

namespace {

// Membership by stessoNome, so "codpag" matches "CodPag".
bool contiene(const std::vector<std::string>& nomi, std::string_view nome) {
  return std::any_of(nomi.begin(), nomi.end(), [&](const std::string& n) { return stessoNome(n, nome); });
}

// The names come in the order listColumns gives, which posizioneCorrente reads as positions.
std::vector<std::string> nomiColonne(db::Connection& connessione, std::string_view tabella) {
  std::vector<std::string> nomi;
  for (const db::ColumnDef& c : db::listColumns(connessione, tabella)) nomi.push_back(c.name);
  return nomi;
}

// The 0-based place of `colonna` in `presenti`: right after the last column that precedes it
// in the current definition and that the table holds.
int posizioneCorrente(const db::TableDef& corrente, const std::vector<std::string>& presenti,
                      std::string_view colonna) {
  // Example: definition A, B, C, D and table holding A, D, B; for C, A gives 1 and B gives 3, so C
  // goes at 3. The max keeps the farthest preceding column even when the table's order differs
  // from the definition's.
  int posizione = 0;
  for (const db::ColumnDef& c : corrente.columns) {
    // Only columns before `colonna` in the definition count; if it is first, the answer is 0.
    if (stessoNome(c.name, colonna)) break;
    const auto trovata = std::find_if(presenti.begin(), presenti.end(),
                                      [&](const std::string& n) { return stessoNome(n, c.name); });
    // Preceding columns the table lacks are skipped, not counted.
    if (trovata != presenti.end())
      posizione = std::max(posizione, static_cast<int>(trovata - presenti.begin()) + 1);
  }
  // If `colonna` is not in the definition, every held column counts and the place is after the
  // last.
  return posizione;
}

}  // namespace

int posizioneColonnaCorrente(db::Connection& connessione, std::string_view tabella,
                             std::string_view colonna) {
  // The table is looked up in the current schema by name.
  return posizioneCorrente(database::tabella(tabella), nomiColonne(connessione, tabella), colonna);
}

bool aggiungiColonnaCorrente(db::Connection& connessione, std::string_view tabella,
                             std::string_view colonna) {
  const std::vector<std::string> presenti = nomiColonne(connessione, tabella);
  // An existing column gives false with nothing changed, so running the step again does nothing.
  if (contiene(presenti, colonna)) return false;
  const db::TableDef& corrente = database::tabella(tabella);
  const db::ColumnDef& definizione = database::colonna(tabella, colonna);
  // Adding the column and filling it commit together; if the UPDATE throws, neither stays.
  db::Transaction transazione(connessione);
  db::addColumn(connessione, tabella, definizione, posizioneCorrente(corrente, presenti, colonna));
  // Only text columns are filled on existing rows; other types are left as addColumn makes them.
  if (definizione.type == db::JetType::Text) {
    // Only program constants go into the text; the default is the schema's own literal.
    const std::string valore = definizione.defaultValue.value_or("''");
    // Without a schema default the literal '' is written.
    connessione.execute("UPDATE " + std::string(corrente.name) + " SET " + definizione.name + " = " + valore);
  }
  transazione.commit();
  return true;
}

// When the text equals the current one, the schema's own definition is returned unchanged.
db::QueryDef generazioneQuery(std::string_view nome, const std::string& testo) {
  const db::QueryDef& corrente = query(nome);
  if (testo == corrente.sql) return corrente;
  // Otherwise the current name with the given text; the middle member is left empty.
  return db::QueryDef{corrente.name, {}, testo};
}

std::string testoQueryPrimaDel310(std::string_view nome) {
  // The first DB310 query mark with that name and a stored previous text wins.
  for (const SegnoStruttura& segno : segniStruttura())
    if (segno.oggetto == SegnoStruttura::Oggetto::Query && segno.passo == PassoStruttura::DB310 &&
        stessoNome(segno.tabella, nome) && segno.sqlPrima)
      return *segno.sqlPrima;
  // With no such mark, the text comes from TestoQueryDopo for the DB310 step.
  return TestoQueryDopo(nome, PassoStruttura::DB310);
}

bool impostaQuerySenzaRegredire(db::Connection& connessione, const db::QueryDef& definizione) {
  std::vector<std::string> prima;
  // When an existing query no longer reads, `prima` stays empty and any new text is accepted.
  try {
    prima = db::readableColumns(connessione, definizione.name);
  } catch (const db::DbError&) {
    // A query that no longer reads (a table or column it names is gone) loses nothing.
    if (!db::queryExists(connessione, definizione.name)) throw;
  }
  db::Transaction transazione(connessione);
  db::replaceQuery(connessione, definizione);
  // If the new text does not read either, this throws before the commit and the old text stays.
  const std::vector<std::string> dopo = db::readableColumns(connessione, definizione.name);
  // Example: before A, B, C and after A, C gives false because B is lost; columns only in `dopo`
  // are allowed.
  for (const std::string& c : prima)
    if (!contiene(dopo, c)) return false;  // the guard puts the newer text back
  transazione.commit();
  return true;
}

}  // namespace vordan::database::struttura260
