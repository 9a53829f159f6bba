#pragma once
// The width a list grid's column asks for its content, found without laying out every cell.
#include <functional>

class QModelIndex;
class QString;
class QTableView;

namespace vordan::forms {

// What Qt's own fitting (QTableView::resizeColumnToContents) gives a column of texts: its
// header's width or its widest cell's, over the rows Qt samples (from the first shown row,
// as many as the header's precision). Each text is measured by its characters' advances
// and only the widest is sized by the delegate, so the width is Qt's to a pixel or two:
// kerning can order two texts of almost the same width the other way round.
// `shownText` gives the text a cell shows.
int contentWidth(QTableView* grid, int column, const std::function<QString(const QModelIndex&)>& shownText);

}  // namespace vordan::forms
