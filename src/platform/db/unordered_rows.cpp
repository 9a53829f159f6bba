#include "platform/db/unordered_rows.h"

namespace vordan::db::detail {

namespace {

// Set before main() or not at all: no lock is needed to read it.
constinit bool rowsReversed = false;

}  // namespace

void reverseUnorderedRows() { rowsReversed = true; }

bool unorderedRowsReversed() { return rowsReversed; }

}  // namespace vordan::db::detail
