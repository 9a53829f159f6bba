#pragma once
// A copy of staged rows that the engine stops tells the engine's reason only; the user
// needs the line of the import file that holds the row, and its record kind, to mend it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

// The line of the file of the first staged row of `tabella` (rows whose ERRORE is Null,
// in file order) that `copia` cannot add once the rows before it are in. `copia` is an
// INSERT ... SELECT ... FROM `tabella` without a condition; it is tried row by row in a
// transaction that is given up, so nothing stays. Nothing when every row goes in.
std::optional<std::int64_t> RigaCheFallisce(db::Connection& connessione, const std::string& tabella,
                                            const std::string& copia);

// What the log adds beside a failure's message to name the row: its line and record kind.
std::string PressoRiga(std::int64_t riga, std::string_view tipoRecord);

}  // namespace vordan::import
