/*
 * Gives the directive-to-CUP steps their shared work. A step's function runs in one transaction
 * and runs again under DEBUG while the user presses OK, and columns, tables and stored queries are
 * added from the current schema and its generations. aggiungiColonnaCorrente adds one column per
 * call with its own place computation and, for a Text column, fills every row with the default in
 * a separate UPDATE. Only std::exception failures reach the trap; anything else the work throws
 * passes out of eseguiPassoStruttura.
 */
#include "database/passo_struttura.h"

#include <exception>

#include "core/errore_intercettato.h"
#include "core/resoconti.h"
#include "database/nomi.h"
#include "database/schema.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/quote_name.h"
#include "platform/db/structure.h"
#include "platform/forms/runtime.h"

namespace vordan::database::struttura34x {

namespace {

bool riprovaInDebug(const std::string& testo, const TrappolaPasso& trappola) {
  // Outside DEBUG the message is shown alone and the step is given up.
  if (!ModalitaDebug()) {
    forms::MsgBox(testo);
    return false;
  }
  // With conResume the message is shown first, then a separate RESUME box decides, and OK runs the
  // step again.
  if (trappola.conResume) {
    forms::MsgBox(testo);
    return forms::MsgBox("RESUME", forms::Buttons::OKCancel) == forms::Answer::OK;
  }
  return forms::MsgBox(testo, forms::Buttons::OKCancel) == forms::Answer::OK;
}

// The schema writes a text default as an SQL literal ('N'); the rows get its value.
std::string valoreTesto(const db::ColumnDef& definizione) {
  if (!definizione.defaultValue) return {};
  std::string letterale = *definizione.defaultValue;
  if (letterale.size() >= 2 && letterale.front() == '\'' && letterale.back() == '\'') {
    letterale = letterale.substr(1, letterale.size() - 2);
    std::string valore;
    for (std::size_t i = 0; i < letterale.size(); ++i) {
      valore += letterale[i];
      if (letterale[i] == '\'' && i + 1 < letterale.size() && letterale[i + 1] == '\'') ++i;
    }
    return valore;
  }
  return letterale;
}

// Where the column goes among the columns the table has now.
int posizioneCorrente(const std::vector<db::ColumnDef>& presenti, const db::TableDef& corrente,
                      std::string_view nome) {
  // Each present predecessor, taken in current order, overwrites the place with its own index plus
  // one. With current A,B,C,D and a table holding A,C, adding D gives 2; when no predecessor is
  // present, the place stays 0.
  int posizione = 0;
  for (const auto& c : corrente.columns) {
    if (stessoNome(c.name, nome)) break;
    for (std::size_t i = 0; i < presenti.size(); ++i)
      if (stessoNome(presenti[i].name, c.name)) posizione = static_cast<int>(i) + 1;
  }
  return posizione;
}

}  // namespace

bool eseguiPassoStruttura(db::Connection& connessione, const std::function<void()>& lavoro,
                          const TrappolaPasso& trappola) {
  for (;;) {
    try {
      // Each attempt opens its own transaction; only std::exception is trapped, and anything else
      // leaves the loop.
      db::Transaction transazione(connessione);
      lavoro();
      transazione.commit();
      return true;
    } catch (const std::exception&) {
      // The transaction is already rolled back: the database is as before the step.
      if (!riprovaInDebug(trappola.messaggio(erroreCorrente()), trappola)) return false;
    }
  }
}

std::string messaggioErroreTabella(const ErroreIntercettato& errore, std::string_view tabella) {
  return "Si è verificato un errore (" + std::to_string(errore.numero) + " - " +
         errore.descrizione + ")\r\ndurante l'aggiornamento della struttura della tabella " +
         std::string(tabella) + ".Contattare il servizio di assistenza riportando questo messaggio.";
}

bool aggiungiColonnaCorrente(db::Connection& connessione, std::string_view tabella,
                             std::string_view nome) {
  if (!db::tableExists(connessione, tabella))
    throw db::makeError(db::errors::ItemNotFound, std::string(tabella));
  const auto presenti = db::listColumns(connessione, tabella);
  // A name present in any letter case counts as present, and then the table is left untouched.
  for (const auto& c : presenti)
    if (stessoNome(c.name, nome)) return false;
  const db::ColumnDef& definizione = colonna(tabella, nome);
  db::addColumn(connessione, tabella, definizione,
                posizioneCorrente(presenti, database::tabella(tabella), nome));
  // Every existing row gets the default's unquoted value, bound as ?1, or the empty text when
  // there is no default; other types stay Null.
  if (definizione.type == db::JetType::Text)
    connessione.execute("UPDATE " + db::quoteName(tabella) + " SET " +
                            db::quoteName(definizione.name) + " = ?1",
                        {Variant(valoreTesto(definizione))});
  return true;
}

bool creaTabellaSeManca(db::Connection& connessione, std::string_view nome) {
  if (db::tableExists(connessione, nome)) return false;
  db::createTable(connessione, tabella(nome));
  return true;
}

void impostaGenerazioneQuery(db::Connection& connessione, std::string_view nome,
                             PassoStruttura passo) {
  const db::QueryDef definizione = QueryDopo(nome, passo);
  // The name comes from the generation's definition as written, not from the current schema.
  if (db::queryExists(connessione, definizione.name))
    db::replaceQuery(connessione, definizione);
  else
    db::createQuery(connessione, definizione);
}

}  // namespace vordan::database::struttura34x
