#pragma once
// What the 2.6.0 and 3.1.0 steps share: a column of the current schema added where the
// current schema holds it, and a stored query set to one of its generations without ever
// taking it back to an older one. Internal to those steps.
#include <string>
#include <string_view>

#include "platform/db/definitions.h"

namespace vordan::db { class Connection; }

namespace vordan::database::struttura260 {

// The 0-based place the current schema's column `colonna` of `tabella` takes in the table as
// it is: right after the nearest column that precedes it in the current schema and that the
// table holds.
int posizioneColonnaCorrente(db::Connection& connessione, std::string_view tabella,
                             std::string_view colonna);
// Adds the column `colonna` of the current schema's `tabella` unless the table has it, at
// that place, so that a table brought up to date ends with the current order. Every row the
// table holds gets the default of a new Text column, or the empty text when it has none (the
// other types stay Null). True when the column was added.
bool aggiungiColonnaCorrente(db::Connection& connessione, std::string_view tabella,
                             std::string_view colonna);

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

}  // namespace vordan::database::struttura260
