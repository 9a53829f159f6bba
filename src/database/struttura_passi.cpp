/*
 * Builds the pieces the structure steps share from the current schema: missing columns placed by
 * ordinaleCorrente, missing tables and stored queries created with their current definitions, and
 * stored-query texts set to what a step leaves them with. eseguiInTransazione turns a failed step
 * into a rollback, one message and false; messaggioErroreAvvio is one such message.
 */
#include "database/struttura_passi.h"

#include <exception>
#include <optional>
#include <vector>

#include "database/nomi.h"
#include "database/queries.h"
#include "database/schema.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/structure.h"
#include "platform/forms/runtime.h"

namespace vordan::database::passi {

namespace {

// Index of the first column whose name matches under stessoNome, or nullopt; with a duplicate name
// the first one wins.
std::optional<std::size_t> posizione(const std::vector<db::ColumnDef>& colonne,
                                     std::string_view nome) {
  for (std::size_t i = 0; i < colonne.size(); ++i)
    if (stessoNome(colonne[i].name, nome)) return i;
  return std::nullopt;
}

// The stored query as the step leaves it, under the name the current schema gives it.
db::QueryDef queryDopo(std::string_view nome, PassoStruttura passo) {
  // Only the name is replaced, by the current schema's, so the query is written under that name
  // while the text stays the step's.
  db::QueryDef q = QueryDopo(nome, passo);
  q.name = query(nome).name;
  return q;
}

}  // namespace

int ordinaleCorrente(db::Connection& connessione, std::string_view tabella,
                     std::string_view colonna) {
  const auto& correnti = database::tabella(tabella).columns;
  const auto nellaCorrente = posizione(correnti, colonna);
  // A column the current schema does not list goes after every column the table has.
  if (!nellaCorrente) return static_cast<int>(db::listColumns(connessione, tabella).size());
  const auto presenti = db::listColumns(connessione, tabella);
  // Walks back from the column's place in the current schema. Example: schema A, B, C and table A,
  // X, C; for B, i is 0, A is found at position 0 and the answer is 1, so B goes between A and X.
  for (std::size_t i = *nellaCorrente; i-- > 0;)
    if (const auto dove = posizione(presenti, correnti[i].name)) return static_cast<int>(*dove) + 1;
  // No earlier schema column is in the table, which includes the column being the schema's first:
  // place 0.
  return 0;
}

bool aggiungiColonnaCorrente(db::Connection& connessione, std::string_view tabella,
                             std::string_view colonna) {
  if (db::columnExists(connessione, tabella, colonna)) return false;
  db::addColumn(connessione, tabella, database::colonna(tabella, colonna),
                ordinaleCorrente(connessione, tabella, colonna));
  return true;
}

bool creaTabellaCorrente(db::Connection& connessione, std::string_view tabella) {
  if (db::tableExists(connessione, tabella)) return false;
  db::createTable(connessione, database::tabella(tabella));
  return true;
}

void impostaQuery(db::Connection& connessione, std::string_view nome, PassoStruttura passo) {
  db::replaceQuery(connessione, queryDopo(nome, passo));
}

void creaQuerySeManca(db::Connection& connessione, std::string_view nome, PassoStruttura passo) {
  if (!db::queryExists(connessione, nome)) db::createQuery(connessione, queryDopo(nome, passo));
}

bool eseguiInTransazione(db::Connection& connessione, const std::function<void()>& lavoro,
                         const std::function<void(long, const std::string&)>& messaggio) {
  long numero = 0;
  std::string descrizione;
  try {
    db::Transaction transazione(connessione);
    lavoro();
    transazione.commit();
    return true;
  } catch (const RuntimeError& e) {
    numero = e.number();
    descrizione = e.description();
  } catch (const std::exception& e) {
    numero = db::errors::ProviderError;
    descrizione = e.what();
  }
  // Told after the rollback, so the database is as it was while the user reads it.
  messaggio(numero, descrizione);
  return false;
}

void messaggioErroreAvvio(long numero, const std::string& descrizione) {
  forms::MsgBox("Errore " + std::to_string(numero) + "\r\n" + descrizione, forms::Buttons::OK,
                forms::Icon::Critical, "Errore di inizializzazione");
}

}  // namespace vordan::database::passi
