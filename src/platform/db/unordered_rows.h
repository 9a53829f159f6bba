#pragma once
// Rows a query asks for in no order come in whatever order the engine's plan reads them,
// and an index added for speed or a newer engine changes that order. Code that shows,
// navigates or takes "the first" of rows must name the order in its query. To make a
// missing order fail a test, the test processes set VORDAN_ORDINE_INVERSO=1 and every
// connection opened then turns on the engine's reverse_unordered_selects, which reads
// unordered rows backwards. The program itself never sets the variable.
namespace vordan::db::detail {

// Read once per process.
bool unorderedRowsReversed();

}  // namespace vordan::db::detail
