#pragma once
// Rebuilding a table into a new structure, for the changes SQLite cannot make in place.
// Inside one transaction (a savepoint when one is open): drop the old table's indexes,
// create the new table under a temporary name, copy every row (keeping row numbers, so
// the order of a plain read stays), carry the counter's sequence over, drop the old
// table, give the new one its name, then make its indexes, the triggers of its relations
// and its other triggers again. Any failure rolls everything back.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/definitions.h"
#include "platform/db/session.h"
#include "platform/text/variant.h"

namespace vordan::db::detail {

// Where a target column's values come from.
struct ColumnSource {
  ColumnSource() = default;
  explicit ColumnSource(std::string old) : column(std::move(old)) {}
  std::optional<std::string> column;  // the old column it is copied from
  // For a new column: the value every row gets. With neither, Null (or the default when
  // the column is required; a new counter numbers the rows 1, 2, ...).
  std::optional<Variant> value;
};

struct RebuildPlan {
  TableDef target;  // target.name: the table's stored name
  std::vector<ColumnSource> sources;  // one per target column
};

// The plan that rebuilds the table as it is: every column copied from itself.
RebuildPlan unchangedPlan(const TableDef& table);

void rebuildTable(const SessionPtr& session, const RebuildPlan& plan);

}  // namespace vordan::db::detail
