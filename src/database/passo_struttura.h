#pragma once
// What the structure steps of the directive-to-CUP group share (internal to them): their
// work run in one transaction under the step's own error trap, and the columns, tables and
// stored queries they add taken from the current schema and its generations, so that an
// upgraded database ends with the structure a new one has.
#include <functional>
#include <string>
#include <string_view>

#include "database/generazioni.h"

namespace vordan {
struct ErroreIntercettato;
namespace db {
class Connection;
}
}  // namespace vordan

namespace vordan::database::struttura34x {

// How a step reports a failure: the text of its message for the trapped error, and whether
// under "DEBUG" the message is followed by "RESUME" (otherwise the message itself asks).
struct TrappolaPasso {
  std::function<std::string(const ErroreIntercettato&)> messaggio;
  bool conResume = true;
};

// Runs `lavoro` in one transaction. A failure rolls the whole step back and shows the
// trap's message; under "DEBUG" OK runs the step again and Cancel gives it up, so a failure
// that does not go away cannot hold the start-up in a loop. False when the step failed.
bool eseguiPassoStruttura(db::Connection& connessione, const std::function<void()>& lavoro,
                          const TrappolaPasso& trappola);

// "Si è verificato un errore (n - descrizione)", a new line, "durante l'aggiornamento della
// struttura della tabella <tabella>." and the request to call the support service.
std::string messaggioErroreTabella(const ErroreIntercettato& errore, std::string_view tabella);

// Adds the column `nome` of `tabella` as the current schema defines it, right after the
// nearest column before it in the current schema that the table has (first when none), so
// the columns end in the current order even when a later generation's column is still
// missing. A Text column is then set in every existing row to its default, or to the empty
// text when it has none; another type stays Null there. A column already present is left
// as it is (false). A missing table is the engine's "not found" error (3265).
bool aggiungiColonnaCorrente(db::Connection& connessione, std::string_view tabella,
                             std::string_view nome);

// Creates the table `nome` of the current schema, with its indexes, unless the database has
// a table of that name in any letter case (then it is left as it is: false).
bool creaTabellaSeManca(db::Connection& connessione, std::string_view nome);

// Writes the stored query `nome` as the step `passo` leaves it (created when the database
// has lost it, so the forms that read it keep working).
void impostaGenerazioneQuery(db::Connection& connessione, std::string_view nome,
                             PassoStruttura passo);

}  // namespace vordan::database::struttura34x
