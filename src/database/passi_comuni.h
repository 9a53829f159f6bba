#pragma once
// What every structure step of the ladder shares (internal to the steps): the columns,
// tables and stored queries they add taken from the current schema and its generations,
// so that an upgraded database ends with the structure a new one has, and the run of a
// step in one transaction under its own error trap.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/generazioni.h"
#include "platform/db/definitions.h"
#include "platform/forms/runtime.h"

namespace vordan {
struct ErroreIntercettato;
namespace db {
class Connection;
}
}  // namespace vordan

namespace vordan::database::passi {

// ---- Columns ----

// The 0-based place the current schema's column `colonna` of `tabella` takes in the table
// as it stands: right after the nearest column that precedes it in the current schema and
// that the table has (so the user's own extra columns stay where they are); the first
// place when none does, the end when the current schema does not know the column.
int posizioneColonnaCorrente(db::Connection& connessione, std::string_view tabella,
                             std::string_view colonna);

// What the rows a table already holds get in a column added to it.
enum class RigheEsistenti {
  Null,              // nothing: every type stays Null there, as the engine leaves it
  TestoPredefinito,  // a Text column: its default, or the empty text when it has none
};

// Adds the column `colonna` of `tabella` as the current schema defines it, at
// posizioneColonnaCorrente, so the columns end in the current order even when a later
// generation's column is still missing; then fills the existing rows as `righe` says, in
// the same transaction. A column already present, in any letter case, is left as it is
// (false). A missing table is the engine's "not found" error (3265).
bool aggiungiColonnaCorrente(db::Connection& connessione, std::string_view tabella,
                             std::string_view colonna, RigheEsistenti righe);

// A column of the current schema to add, and what the rows already there get in it: as
// `righe` says, or `valore` when given.
struct ColonnaCorrente {
  std::string_view nome;
  RigheEsistenti righe = RigheEsistenti::Null;
  std::optional<Variant> valore;
};

// The columns that `tabella` lacks among `colonne`, each added as aggiungiColonnaCorrente
// adds it (in the list's order, so each lands where a call per column would put it),
// together with the current schema's primary key when `conChiave`: one change of the
// table, so its rows are rewritten at most once. A table that lacks none of them is left
// as it is, its key too. The names of the columns added.
std::vector<std::string> aggiungiColonneCorrenti(db::Connection& connessione,
                                                 std::string_view tabella,
                                                 const std::vector<ColonnaCorrente>& colonne,
                                                 bool conChiave = false);

// ---- Tables ----

// Creates the table `tabella` of the current schema, with its indexes, unless the database
// has a table of that name in any letter case (then it is left as it is: false).
bool creaTabellaCorrente(db::Connection& connessione, std::string_view tabella);

// ---- Stored queries ----

// How a step writes a stored query's generation.
enum class ScritturaQuery {
  Sostituisce,       // the query must be there: 3265 when the database has lost it
  CreaSeManca,       // made only when missing; an existing query is left as it is
  CreaOSostituisce,  // written whatever the database holds, so the forms reading it work
};

// Writes the stored query `nome` as the step `passo` leaves it, under the name the current
// schema gives it.
void impostaGenerazioneQuery(db::Connection& connessione, std::string_view nome,
                             PassoStruttura passo, ScritturaQuery modo);

// The stored query `nome` with the text `testo`: the current definition when the text is
// the current one (its column names as the schema gives them), else the text alone, whose
// select list names its own columns.
db::QueryDef generazioneQuery(std::string_view nome, const std::string& testo);

// The text a stored query had before the 3.1.0 step: what the 2.6.0 steps give it.
std::string testoQueryPrimaDel310(std::string_view nome);

// Replaces the text of an existing stored query (3265 when missing), unless the query shows
// a column that the new text would lose: a repair run on a newer database must not take a
// query back to an older generation. True when the text was replaced.
bool impostaQuerySenzaRegredire(db::Connection& connessione, const db::QueryDef& definizione);

// ---- The run of a step ----

// The message a step's trap shows for a failure.
struct AvvisoErrore {
  std::string testo;
  forms::Icon icona = forms::Icon::None;
  std::string titolo;  // empty: the program's own title
};

// What "DEBUG" adds to a failed step.
enum class RipresaInDebug {
  Nessuna,       // nothing: the message, and the step has failed
  ChiedeResume,  // the message, then "RESUME": OK runs the step again, Cancel gives it up
  NelMessaggio,  // the message itself asks: OK runs the step again, Cancel gives it up
};

// How a step reports a failure.
struct TrappolaPasso {
  std::function<AvvisoErrore(const ErroreIntercettato&)> avviso;
  RipresaInDebug ripresa = RipresaInDebug::Nessuna;
};

// Runs `lavoro` in one transaction. A failure rolls the whole step back before the trap's
// message is shown, so the database is as it was while the user reads it; a retry asked
// under "DEBUG" runs the step again, and Cancel gives it up, so a failure that does not go
// away cannot hold the start-up in a loop. The end of the program is never trapped. False
// when the step failed.
bool eseguiPassoStruttura(db::Connection& connessione, const std::function<void()>& lavoro,
                          const TrappolaPasso& trappola);

// The message of a failure that has no handler of its own in the step: the one the
// start-up's ladder gives ("Errore n", the description; "Errore di inizializzazione").
AvvisoErrore avvisoErroreAvvio(const ErroreIntercettato& errore);

// "n - descrizione", with no icon or title of its own.
AvvisoErrore avvisoNumeroDescrizione(const ErroreIntercettato& errore);

// "Si è verificato un errore (n - descrizione)", a new line, "durante l'aggiornamento della
// struttura della tabella <tabella>." and the request to call the support service.
std::string messaggioErroreTabella(const ErroreIntercettato& errore, std::string_view tabella);

}  // namespace vordan::database::passi
