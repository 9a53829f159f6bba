#pragma once
// The largest value stored in a column, which the commits number a new document after.
#include <string>
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

// The numerically largest value of `colonna` over every row of `tabella`, as stored (text);
// "0" when the table has no row with a number there. Only a value of digits alone counts
// ("000010" is 10, above "9"); any other value (empty, signed, with letters) is ignored. Both names are the program's own. A statement the
// database refuses (no such table or column) raises its error to the caller. A text column
// of the table's primary key is read from the key's index, a few values of each group of the
// key's leading columns, rather than row by row (a document number, read before every
// import that adds a document, would otherwise cost a pass over every stored document).
std::string LeggiValoreMassimo(db::Connection& connessione, std::string_view colonna, std::string_view tabella);

}  // namespace vordan::import
