#pragma once
// Rows a query asks for in no order come in whatever order the engine's plan reads them,
// and an index added for speed or a newer engine changes that order. Code that shows,
// navigates or takes "the first" of rows must name the order in its query. To make a
// missing order fail a test, the tests' environment calls reverseUnorderedRows() before
// main(), and every connection opened after it turns on the engine's
// reverse_unordered_selects, which reads unordered rows backwards. The program itself
// never calls it and reads no setting or variable for it.
namespace vordan::db::detail {

// From now on, every connection this process opens (and those of the children it forks)
// reads the rows of a query that names no order backwards.
void reverseUnorderedRows();

bool unorderedRowsReversed();

}  // namespace vordan::db::detail
