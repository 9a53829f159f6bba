#pragma once
// The largest value stored in a column, which the commits number a new document after.
#include <string>
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

// The largest value of `colonna` over every row of `tabella`, as text; "0" when the table
// has no row with a value there. Both names are the program's own. A statement the
// database refuses (no such table or column) raises its error to the caller.
std::string LeggiValoreMassimo(db::Connection& connessione, std::string_view colonna, std::string_view tabella);

}  // namespace vordan::import
