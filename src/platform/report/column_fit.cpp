#include "platform/report/column_fit.h"

#include <algorithm>

namespace vordan::report {

ColumnFit fitColumnWidths(const TableSpec& table, const std::vector<CellWidths>& cells,
                          qreal available, qreal scale) {
  ColumnFit fit;
  const int columns = table.columns;
  if (columns == 0) return fit;
  std::vector<Widths> widths(static_cast<std::size_t>(columns));
  // Each cell's padding and both its borders on top of its text, and a pixel each side so
  // that rounding never pushes a word onto a line of its own.
  const qreal cellExtra = (2 * table.cellPadding + 2 * table.border + 2) * scale;
  std::vector<const CellWidths*> spanning;
  for (const CellWidths& cell : cells) {
    if (cell.span > 1) {
      if (cell.column + cell.span <= columns) spanning.push_back(&cell);
      continue;
    }
    Widths& column = widths[static_cast<std::size_t>(cell.column)];
    column.least = std::max(column.least, cell.widths.least + cellExtra);
    column.most = std::max(column.most, cell.widths.most + cellExtra);
  }
  // A cell across several columns: what its text needs beyond theirs, shared among them.
  for (const CellWidths* s : spanning) {
    Widths together;
    for (int k = s->column; k < s->column + s->span; ++k) {
      together.least += widths[static_cast<std::size_t>(k)].least;
      together.most += widths[static_cast<std::size_t>(k)].most;
    }
    const qreal extraLeast =
        std::max<qreal>(0, s->widths.least + cellExtra - together.least) / s->span;
    const qreal extraMost =
        std::max<qreal>(0, s->widths.most + cellExtra - together.most) / s->span;
    for (int k = s->column; k < s->column + s->span; ++k) {
      widths[static_cast<std::size_t>(k)].least += extraLeast;
      widths[static_cast<std::size_t>(k)].most += extraMost;
    }
  }
  // What the table spends outside its columns: the spacing between cells and its frame.
  const qreal outside = ((columns + 1) * table.cellSpacing + 2 * table.border) * scale;
  const bool fill = table.widthType != TableSpec::Width::Variable;
  const qreal tableWidth = table.widthType == TableSpec::Width::Fixed ? table.width * scale
                           : table.widthType == TableSpec::Width::Percentage
                               ? available * table.width / 100
                               : available;
  const qreal room = std::max<qreal>(tableWidth - outside, 1);

  qreal least = 0;
  qreal most = 0;
  for (const Widths& w : widths) {
    least += w.least;
    most += w.most;
  }
  std::vector<qreal> chosen;
  for (const Widths& w : widths) {
    qreal width = w.least;
    if (most <= room) {
      // Everything fits on one line: a table of given width shares the rest by content.
      width = fill && most > 0 ? w.most * room / most : w.most;
    } else if (least < room) {
      width = w.least + (w.most - w.least) * (room - least) / (most - least);
    }
    chosen.push_back(width);
  }
  qreal used = 0;
  for (const qreal w : chosen) used += w;
  for (const qreal w : chosen) fit.percentages.push_back(100 * w / used);
  // The columns are shares of the table's own width: a table that asked for none is as wide
  // as its columns (and its spacing), the page at most unless the longest words need more.
  if (!fill) fit.tablePercentage = std::min<qreal>(100, 100 * (used + outside) / available);
  fit.wider = std::max<qreal>(1, (least + outside) / tableWidth);
  return fit;
}

}  // namespace vordan::report
