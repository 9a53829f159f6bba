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

// Calls `perTuple` once for each distinct tuple of `columns` in `table`, in the index's
// order, Null included as a value of its own; values that the column's collation holds
// equal are one value (the first the index holds). `index` is the SQL name of an index of
// `table` whose leading columns are `columns` in that order: the seeks are made along it,
// and a missing index is the engine's error. No statement of the walk is open while
// `perTuple` runs.
void forEachDistinctTuple(Connection& connection, const std::string& table, const std::string& index,
                          const std::vector<std::string>& columns,
                          const std::function<void(const std::vector<Variant>&)>& perTuple);

}  // namespace vordan::db
