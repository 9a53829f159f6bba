#pragma once
// The widths of a table's columns taken from their content, the same for both layouts of a
// report: each column at least as wide as its longest word (its whole line where the cell
// is "nowrap"), the room left shared out by how much more each column would need to show
// its text on one line.
#include <optional>
#include <vector>

#include "platform/report/measurer.h"

namespace vordan::report {

// A table as its template gives it: lengths in pixels of the screen.
struct TableSpec {
  int columns = 0;
  qreal cellPadding = 0;
  qreal border = 0;
  qreal cellSpacing = 0;
  enum class Width { Variable, Percentage, Fixed } widthType = Width::Variable;
  qreal width = 0;
};

struct CellWidths {
  int column = 0;
  int span = 1;
  Widths widths;
};

struct ColumnFit {
  std::vector<qreal> percentages;       // of the table's width, one per column
  std::optional<qreal> tablePercentage;  // of the page, for a table that asked for none
  qreal wider = 1;  // how many times wider the page would have to be for the longest words
};

// The columns of `table` within `available` (device units, `scale` of them to a pixel).
ColumnFit fitColumnWidths(const TableSpec& table, const std::vector<CellWidths>& cells,
                          qreal available, qreal scale);

}  // namespace vordan::report
