#pragma once
// What the structure steps of 3.1.0 to 3.3.4 share: columns, tables and stored queries made
// from the current schema, and the one-transaction run of a step with its failure message.
// Internal to those steps.
#include <functional>
#include <string>
#include <string_view>

#include "database/generazioni.h"

namespace vordan::db {
class Connection;
}

namespace vordan::database::passi {

// The place a column of the current schema takes in the table as it stands: right after
// the nearest column that precedes it in the current schema and that the table has (so
// the user's own extra columns stay where they are); the first place when none does.
int ordinaleCorrente(db::Connection& connessione, std::string_view tabella,
                     std::string_view colonna);

// Adds the column with its current definition at ordinaleCorrente; false (and no change)
// when the table already has it.
bool aggiungiColonnaCorrente(db::Connection& connessione, std::string_view tabella,
                             std::string_view colonna);

// Creates the table with its current definition; false (and no change) when a table of
// that name exists, in whatever letter case.
bool creaTabellaCorrente(db::Connection& connessione, std::string_view tabella);

// Gives the existing stored query the text that step `passo` leaves it with (3265 when the
// query is missing).
void impostaQuery(db::Connection& connessione, std::string_view nome, PassoStruttura passo);
// Creates the stored query with that text when it is missing; an existing one is left as
// it is.
void creaQuerySeManca(db::Connection& connessione, std::string_view nome, PassoStruttura passo);

// Runs `lavoro` in one transaction. On a failure the transaction is rolled back,
// `messaggio(numero, descrizione)` tells the user, and the answer is false.
bool eseguiInTransazione(db::Connection& connessione, const std::function<void()>& lavoro,
                         const std::function<void(long, const std::string&)>& messaggio);

// The message of a failure that has no handler of its own in the step: the one the
// start-up's ladder gives ("Errore n", the description; "Errore di inizializzazione").
void messaggioErroreAvvio(long numero, const std::string& descrizione);

}  // namespace vordan::database::passi
