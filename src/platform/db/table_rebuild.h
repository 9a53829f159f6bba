#pragma once
// Rebuilding a table into a new structure, for the changes SQLite cannot make in place.
// Inside one transaction (a savepoint when one is open): create the new table under a
// temporary name, copy every row (keeping row numbers, so the order of a plain read
// stays), carry the counter's sequence over, drop the old table, give the new one its
// name, then make its indexes, the triggers of its relations and its other triggers
// again. Any failure rolls everything back.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/definitions.h"
#include "platform/db/session.h"

namespace vordan::db::detail {

struct RebuildPlan {
  TableDef target;  // target.name: the table's stored name
  // Per target column: the old column it is copied from; none for a new column (Null,
  // or its default when it is required; a new counter numbers the rows 1, 2, ...).
  std::vector<std::optional<std::string>> sources;
};

void rebuildTable(const SessionPtr& session, const RebuildPlan& plan);

}  // namespace vordan::db::detail
