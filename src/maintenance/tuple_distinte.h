#pragma once
// The distinct value tuples of some columns of a table, found by seeks along an index that
// leads with those columns: one seek per distinct prefix instead of a read of every row,
// so the cost follows how many different tuples there are, not how many rows.
#include <functional>
#include <string>
#include <vector>

#include "platform/text/variant.h"

namespace vordan::db {
class Connection;
}

namespace vordan::maintenance {

// Calls `perTupla` once for each distinct tuple of `colonne` in `tabella`, in the index's
// order, Null included as a value of its own; values that the column's collation holds
// equal are one value (the first the index holds). `indice` is the SQL name of an index of
// `tabella` whose leading columns are `colonne` in that order: the seeks are made along
// it, and a missing index is the engine's error.
void TupleDistinte(db::Connection& connessione, const std::string& tabella,
                   const std::string& indice, const std::vector<std::string>& colonne,
                   const std::function<void(const std::vector<Variant>&)>& perTupla);

}  // namespace vordan::maintenance
