/*
 * Carries out the structure steps' shared work on a connection. Columns of the current schema are
 * placed after their nearest present predecessor and added in one table change, and tables and
 * stored queries are written from the current schema and its generations. eseguiPassoStruttura
 * runs a step's work in a transaction and runs it again while the user asks to under DEBUG. The
 * column helpers keep a working copy of the table's columns, so that each column added in one call
 * sees the ones added before it. Failures come up as exceptions, and only eseguiPassoStruttura
 * turns them into the trap's message.
 */
#include "database/passi_comuni.h"

#include <optional>
#include <vector>

#include "core/errore_intercettato.h"
#include "core/resoconti.h"
#include "database/nomi.h"
#include "database/queries.h"
#include "database/schema.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/page_cache.h"
#include "platform/db/quote_name.h"
#include "platform/db/structure.h"

namespace vordan::database::passi {

namespace {

// The index of the first column whose name matches in any letter case, or empty when none does.
std::optional<std::size_t> posizione(const std::vector<db::ColumnDef>& colonne,
                                     std::string_view nome) {
  for (std::size_t i = 0; i < colonne.size(); ++i)
    if (stessoNome(colonne[i].name, nome)) return i;
  return std::nullopt;
}

bool contiene(const std::vector<std::string>& nomi, std::string_view nome) {
  for (const std::string& n : nomi)
    if (stessoNome(n, nome)) return true;
  return false;
}

// Walks the current schema back from the column to the nearest predecessor the table has.
int posizioneTra(const std::vector<db::ColumnDef>& presenti, std::string_view tabella,
                 std::string_view colonna) {
  const auto& correnti = database::tabella(tabella).columns;
  const auto nellaCorrente = posizione(correnti, colonna);
  // A column that the current schema does not know goes at the end of the table as it stands.
  if (!nellaCorrente) return static_cast<int>(presenti.size());
  // Walks back from the column's predecessor. With current A,B,C,D and a table holding A,X,C,
  // adding D meets C at 2 and returns 3, and adding B meets A at 0 and returns 1.
  for (std::size_t i = *nellaCorrente; i-- > 0;)
    if (const auto dove = posizione(presenti, correnti[i].name)) return static_cast<int>(*dove) + 1;
  // No predecessor is present, so the column goes first.
  return 0;
}

// The schema writes a text default as an SQL literal ('N'); the rows get its value, bound.
std::string valoreTesto(const db::ColumnDef& definizione) {
  if (!definizione.defaultValue) return {};
  std::string letterale = *definizione.defaultValue;
  // Only a literal wrapped in single quotes is unquoted; any other default is returned as written.
  if (letterale.size() >= 2 && letterale.front() == '\'' && letterale.back() == '\'') {
    letterale = letterale.substr(1, letterale.size() - 2);
    std::string valore;
    for (std::size_t i = 0; i < letterale.size(); ++i) {
      valore += letterale[i];
      // A doubled quote inside the literal stands for one, so 'l''a' gives l'a and the second
      // quote is skipped.
      if (letterale[i] == '\'' && i + 1 < letterale.size() && letterale[i + 1] == '\'') ++i;
    }
    return valore;
  }
  return letterale;
}

forms::Answer mostra(const AvvisoErrore& avviso, forms::Buttons pulsanti) {
  return forms::MsgBox(avviso.testo, pulsanti, avviso.icona, avviso.titolo);
}

// Shows the failure; true when the user asks, under "DEBUG", to run the step again.
bool riprovaDopoAvviso(const AvvisoErrore& avviso, RipresaInDebug ripresa) {
  // Outside DEBUG, or when this trap offers no resume, the message is shown with OK alone and the
  // step is given up.
  if (ripresa == RipresaInDebug::Nessuna || !ModalitaDebug()) {
    mostra(avviso, forms::Buttons::OK);
    return false;
  }
  if (ripresa == RipresaInDebug::ChiedeResume) {
    mostra(avviso, forms::Buttons::OK);
    return forms::MsgBox("RESUME", forms::Buttons::RetryCancel) == forms::Answer::Retry;
  }
  return mostra(avviso, forms::Buttons::RetryCancel) == forms::Answer::Retry;
}

}  // namespace

int posizioneColonnaCorrente(db::Connection& connessione, std::string_view tabella,
                             std::string_view colonna) {
  return posizioneTra(db::listColumns(connessione, tabella), tabella, colonna);
}

bool aggiungiColonnaCorrente(db::Connection& connessione, std::string_view tabella,
                             std::string_view colonna, RigheEsistenti righe) {
  // True only when the column was actually added; an existing column gives false.
  return !aggiungiColonneCorrenti(connessione, tabella, {{colonna, righe, std::nullopt}}).empty();
}

std::vector<std::string> aggiungiColonneCorrenti(db::Connection& connessione,
                                                 std::string_view tabella,
                                                 const std::vector<ColonnaCorrente>& colonne,
                                                 bool conChiave) {
  // Looked for as a collection item, as the steps' error messages report it.
  if (!db::tableExists(connessione, tabella))
    throw db::makeError(db::errors::ItemNotFound, std::string(tabella));
  std::vector<db::ColumnDef> presenti = db::listColumns(connessione, tabella);
  db::TableChanges modifiche;
  std::vector<std::string> aggiunte;
  for (const ColonnaCorrente& c : colonne) {
    // A column the table already has is skipped, and so is one repeated earlier in the list,
    // because it was inserted into the working copy.
    if (posizione(presenti, c.nome)) continue;
    const db::ColumnDef& definizione = database::colonna(tabella, c.nome);
    const int dove = posizioneTra(presenti, tabella, c.nome);
    // A given value wins. Otherwise only a Text column asked for its default gets one, and every
    // other column stays Null.
    std::optional<Variant> valore = c.valore;
    if (!valore && c.righe == RigheEsistenti::TestoPredefinito && definizione.type == db::JetType::Text)
      valore = Variant(valoreTesto(definizione));
    modifiche.columns.push_back({definizione, dove, valore});
    // Inserting at the computed place keeps the copy in the order the table will have, so the next
    // column in the list lands where a separate call would put it.
    presenti.insert(presenti.begin() + dove, definizione);
    aggiunte.push_back(definizione.name);
  }
  // With nothing to add, the table is not touched, and neither is its key.
  if (aggiunte.empty()) return aggiunte;
  // The schema's primary index is sent along with the change; when conChiave is false, no key is
  // sent.
  if (conChiave)
    for (const db::IndexDef& indice : database::tabella(tabella).indexes)
      if (indice.primary) modifiche.primaryKey = indice;
  // One change carries every column and the key, so the rows are rewritten at most once.
  db::changeTable(connessione, tabella, modifiche);
  return aggiunte;
}

bool creaTabellaCorrente(db::Connection& connessione, std::string_view tabella) {
  if (db::tableExists(connessione, tabella)) return false;
  db::createTable(connessione, database::tabella(tabella));
  return true;
}

void impostaGenerazioneQuery(db::Connection& connessione, std::string_view nome,
                             PassoStruttura passo, ScritturaQuery modo) {
  db::QueryDef definizione = QueryDopo(nome, passo);
  // The generation's definition is given the name from the current schema, so the database holds
  // the query under its current name.
  definizione.name = query(nome).name;
  // Sostituisce replaces without checking first; the other two modes create the query when it is
  // missing.
  if (modo == ScritturaQuery::Sostituisce) {
    db::replaceQuery(connessione, definizione);
    return;
  }
  if (!db::queryExists(connessione, definizione.name))
    db::createQuery(connessione, definizione);
  else if (modo == ScritturaQuery::CreaOSostituisce)
    db::replaceQuery(connessione, definizione);
}

db::QueryDef generazioneQuery(std::string_view nome, const std::string& testo) {
  const db::QueryDef& corrente = query(nome);
  // When the text is the same, the current definition is returned with its column names; any other
  // text gets only the name and the text.
  if (testo == corrente.sql) return corrente;
  return db::QueryDef{corrente.name, {}, testo};
}

std::string testoQueryPrimaDel310(std::string_view nome) {
  // A DB310 query mark holds the text from before the step when the step replaced it. A query
  // without one kept through DB310 the text that the step leaves.
  for (const SegnoStruttura& segno : segniStruttura())
    if (segno.oggetto == SegnoStruttura::Oggetto::Query && segno.passo == PassoStruttura::DB310 &&
        stessoNome(segno.tabella, nome) && segno.sqlPrima)
      return *segno.sqlPrima;
  return TestoQueryDopo(nome, PassoStruttura::DB310);
}

bool impostaQuerySenzaRegredire(db::Connection& connessione, const db::QueryDef& definizione) {
  std::vector<std::string> prima;
  try {
    // The columns are read before the change so they can be checked against those of the new text.
    prima = db::readableColumns(connessione, definizione.name);
  } catch (const db::DbError&) {
    // A query that no longer reads (a table or column it names is gone) loses nothing.
    if (!db::queryExists(connessione, definizione.name)) throw;
  }
  // The replacement and the check share one transaction, so a refusal leaves the old text in
  // place.
  db::Transaction transazione(connessione);
  db::replaceQuery(connessione, definizione);
  const std::vector<std::string> dopo = db::readableColumns(connessione, definizione.name);
  // Each column shown before must still be shown after, compared in any letter case; extra columns
  // are allowed.
  for (const std::string& c : prima)
    if (!contiene(dopo, c)) return false;  // the guard puts the newer text back
  transazione.commit();
  return true;
}

bool eseguiPassoStruttura(db::Connection& connessione, const std::function<void()>& lavoro,
                          const TrappolaPasso& trappola) {
  // The cache is held across every attempt, retries included, until the step returns.
  const db::WidePageCache cache(connessione);
  for (;;) {
    try {
      // Each attempt opens a new transaction, so a retry starts from the database as it was before
      // the step.
      db::Transaction transazione(connessione);
      lavoro();
      transazione.commit();
      return true;
    } catch (...) {
      // The transaction is already rolled back: the database is as before the step.
      // erroreCorrente() lets the end of the program through.
      if (!riprovaDopoAvviso(trappola.avviso(erroreCorrente()), trappola.ripresa)) return false;
    }
  }
}

AvvisoErrore avvisoErroreAvvio(const ErroreIntercettato& errore) {
  // Shows the text of the trapped error with a critical icon under the start-up title.
  return {TestoErrore(errore), forms::Icon::Critical, "Errore di inizializzazione"};
}

AvvisoErrore avvisoNumeroDescrizione(const ErroreIntercettato& errore) {
  return {std::to_string(errore.numero) + " - " + errore.descrizione, forms::Icon::None, {}};
}

std::string messaggioErroreTabella(const ErroreIntercettato& errore, std::string_view tabella) {
  return "Si è verificato un errore (" + std::to_string(errore.numero) + " - " +
         errore.descrizione + ")\r\ndurante l'aggiornamento della struttura della tabella " +
         std::string(tabella) + ".Contattare il servizio di assistenza riportando questo messaggio.";
}

}  // namespace vordan::database::passi
