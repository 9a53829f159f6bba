#include "platform/forms/column_width.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QString>
#include <QTableView>
#include <algorithm>
#include <array>
#include <vector>

namespace vordan::forms {

namespace {

// The rows Qt measures to fit a column: from the first shown row down, then upwards, at
// most `precision` of them (0: every row); hidden rows are passed over.
std::vector<int> sampledRows(const QTableView* grid) {
  const QHeaderView* rows = grid->verticalHeader();
  const int count = grid->model()->rowCount(grid->rootIndex());
  const int precision = grid->horizontalHeader()->resizeContentsPrecision();
  const int top = std::clamp(rows->visualIndexAt(0), 0, count);
  std::vector<int> sample;
  sample.reserve(static_cast<std::size_t>(precision > 0 ? std::min(precision, count) : count));
  const auto full = [&] { return precision > 0 && static_cast<int>(sample.size()) >= precision; };
  const auto take = [&](int visual) {
    const int logical = rows->logicalIndex(visual);
    if (!rows->isSectionHidden(logical)) sample.push_back(logical);
  };
  for (int visual = top; visual < count && !full(); ++visual) take(visual);
  for (int visual = top - 1; visual >= 0 && !full(); --visual) take(visual);
  return sample;
}

// A text's width as the sum of its characters' advances, each character measured once.
class AdvanceSum {
 public:
  explicit AdvanceSum(const QFont& font) : metrics_(font) { ascii_.fill(-1); }

  int operator()(const QString& text) {
    int width = 0;
    for (const QChar ch : text) width += advance(ch);
    return width;
  }

 private:
  int advance(QChar ch) {
    const char16_t code = ch.unicode();
    if (code < ascii_.size()) {
      int& known = ascii_[code];
      if (known < 0) known = metrics_.horizontalAdvance(ch);
      return known;
    }
    const auto known = others_.constFind(code);
    if (known != others_.cend()) return *known;
    return *others_.insert(code, metrics_.horizontalAdvance(ch));
  }

  QFontMetrics metrics_;
  std::array<int, 128> ascii_{};
  QHash<char16_t, int> others_;
};

}  // namespace

int contentWidth(QTableView* grid, int column, const std::function<QString(const QModelIndex&)>& shownText) {
  grid->ensurePolished();  // the font the cells are drawn in
  const QAbstractItemModel* model = grid->model();
  AdvanceSum advance(grid->font());
  QModelIndex widest;
  int widestAdvance = -1;
  for (const int row : sampledRows(grid)) {
    const QModelIndex index = model->index(row, column, grid->rootIndex());
    const int width = advance(shownText(index));
    if (width > widestAdvance) {
      widestAdvance = width;
      widest = index;
    }
  }
  int content = widest.isValid() ? grid->sizeHintForIndex(widest).width() : 0;
  if (grid->showGrid()) ++content;  // the grid line, as Qt counts it
  return std::max(content, grid->horizontalHeader()->sectionSizeHint(column));
}

}  // namespace vordan::forms
