#include "platform/report/text_document.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <vector>

// The resolution the layout takes lengths in (pixels of the screen), exported by Qt Gui: the
// layout scales them to the device by its resolution over this one.
Q_GUI_EXPORT int qt_defaultDpiX();

namespace vordan::report {

namespace {

// The band at the foot of each page that holds its number, in inches.
constexpr qreal FootInches = 0.25;

// How wide a cell's text is: its longest piece that may not break (a word, or the whole
// line of a "nowrap" cell) and its longest line.
struct Widths {
  qreal least = 0;
  qreal most = 0;
};

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

Widths measureBlock(const QTextBlock& block, const QFont& base, QPaintDevice* device) {
  Widths w;
  const bool noWrap = block.blockFormat().nonBreakableLines();
  qreal line = 0;
  qreal word = 0;
  const auto endLine = [&] {
    w.most = std::max(w.most, line);
    if (noWrap) w.least = std::max(w.least, line);
    line = 0;
  };
  const auto endWord = [&] {
    w.least = std::max(w.least, word);
    word = 0;
  };
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid()) continue;
    const QFontMetricsF metrics(fragment.charFormat().font().resolve(base), device);
    const QString text = fragment.text();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
      const bool end = i == text.size();
      const QChar c = end ? QChar() : text.at(i);
      if (!end && !isBlank(c) && c != QChar::LineSeparator) continue;
      const qreal piece = metrics.horizontalAdvance(text.mid(start, i - start));
      word += piece;
      line += piece;
      if (!end) {
        endWord();
        if (c == QChar::LineSeparator) {
          endLine();
        } else {
          line += metrics.horizontalAdvance(c);
        }
      }
      start = i + 1;
    }
  }
  endWord();
  endLine();
  return w;
}

Widths measureCell(const QTextTableCell& cell, const QFont& base, QPaintDevice* device) {
  Widths w;
  for (auto it = cell.begin(); !it.atEnd(); ++it) {
    const QTextBlock block = it.currentBlock();
    if (!block.isValid()) continue;  // a frame inside the cell: not measured
    const Widths b = measureBlock(block, base, device);
    w.least = std::max(w.least, b.least);
    w.most = std::max(w.most, b.most);
  }
  return w;
}

// Gives the columns of `table` widths by their content within `available` (device units).
// Answers how many times wider than `available` the page would have to be for the table's
// longest words to fit (1 when they do).
qreal fitColumns(QTextTable& table, qreal available, qreal scale, const QFont& base,
                QPaintDevice* device) {
  const int columns = table.columns();
  if (columns == 0) return 1;
  QTextTableFormat format = table.format();
  // A table whose template gives its columns widths (the bars of a chart) keeps them.
  for (const QTextLength& constraint : format.columnWidthConstraints())
    if (constraint.type() != QTextLength::VariableLength) return 1;
  std::vector<Widths> widths(static_cast<std::size_t>(columns));
  // Each cell's padding and both its borders on top of its text, and a pixel each side so
  // that rounding never pushes a word onto a line of its own.
  const qreal cellExtra = (2 * format.cellPadding() + 2 * format.border() + 2) * scale;
  for (int r = 0; r < table.rows(); ++r) {
    for (int c = 0; c < columns; ++c) {
      const QTextTableCell cell = table.cellAt(r, c);
      if (cell.row() != r || cell.column() != c || cell.columnSpan() != 1) continue;
      const Widths w = measureCell(cell, base, device);
      Widths& column = widths[static_cast<std::size_t>(c)];
      column.least = std::max(column.least, w.least + cellExtra);
      column.most = std::max(column.most, w.most + cellExtra);
    }
  }
  // A cell across several columns: what its text needs beyond theirs, shared among them.
  for (int r = 0; r < table.rows(); ++r) {
    for (int c = 0; c < columns; ++c) {
      const QTextTableCell cell = table.cellAt(r, c);
      const int span = cell.columnSpan();
      if (cell.row() != r || cell.column() != c || span < 2 || c + span > columns) continue;
      const Widths w = measureCell(cell, base, device);
      Widths together;
      for (int k = c; k < c + span; ++k) {
        together.least += widths[static_cast<std::size_t>(k)].least;
        together.most += widths[static_cast<std::size_t>(k)].most;
      }
      const qreal extraLeast = std::max<qreal>(0, w.least + cellExtra - together.least) / span;
      const qreal extraMost = std::max<qreal>(0, w.most + cellExtra - together.most) / span;
      for (int k = c; k < c + span; ++k) {
        widths[static_cast<std::size_t>(k)].least += extraLeast;
        widths[static_cast<std::size_t>(k)].most += extraMost;
      }
    }
  }
  // What the table spends outside its columns: the spacing between cells and its frame.
  const qreal outside = ((columns + 1) * format.cellSpacing() + 2 * format.border()) * scale;
  const QTextLength asked = format.width();
  const bool fill = asked.type() != QTextLength::VariableLength;
  const qreal tableWidth =
      asked.type() == QTextLength::FixedLength     ? asked.rawValue() * scale
      : asked.type() == QTextLength::PercentageLength ? available * asked.rawValue() / 100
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
  QList<QTextLength> constraints;
  for (const qreal w : chosen)
    constraints.push_back(QTextLength(QTextLength::PercentageLength, 100 * w / used));
  format.setColumnWidthConstraints(constraints);
  // The columns are shares of the table's own width: a table that asked for none is as wide
  // as its columns (and its spacing), the page at most unless the longest words need more.
  if (!fill)
    format.setWidth(QTextLength(QTextLength::PercentageLength,
                                std::min<qreal>(100, 100 * (used + outside) / available)));
  table.setFormat(format);
  return std::max<qreal>(1, (least + outside) / tableWidth);
}

qreal fitTables(QTextFrame* frame, qreal available, qreal scale, const QFont& base,
                QPaintDevice* device) {
  qreal wider = 1;
  for (QTextFrame* child : frame->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(child);
    wider = std::max(wider, table ? fitColumns(*table, available, scale, base, device)
                                  : fitTables(child, available, scale, base, device));
  }
  return wider;
}

qreal footHeight(const QPaintDevice& device) { return device.logicalDpiY() * FootInches; }

}  // namespace

LaidOutReport layOut(const RenderedReport& report, QPagedPaintDevice& device) {
  LaidOutReport laidOut;
  laidOut.document = std::make_unique<QTextDocument>();
  QTextDocument& document = *laidOut.document;
  QTextOption option = document.defaultTextOption();
  option.setWrapMode(QTextOption::WordWrap);
  document.setDefaultTextOption(option);
  // The layout lays the whole document out again at every change while its page has a
  // size: with none (a null size) it waits, so that the HTML and the tables' columns are
  // laid out once, for the page they are drawn on.
  document.setPageSize(QSizeF(0, 0));
  document.documentLayout()->setPaintDevice(&device);
  document.setHtml(QString::fromStdString(report.html));
  document.setMetaInformation(QTextDocument::DocumentTitle, QString::fromStdString(report.title));
  const QSizeF page(device.width(), device.height() - footHeight(device));
  const qreal scale = qreal(device.logicalDpiX()) / qt_defaultDpiX();
  const QTextFrameFormat root = document.rootFrame()->frameFormat();
  const qreal margins = (root.leftMargin() + root.rightMargin()) * scale;
  const QFont base = document.defaultFont();
  // A table whose longest words cannot fit across the page: the page is laid out as wide
  // as they need (and a little more, for the rounding of the columns), and drawn smaller.
  const qreal wider = fitTables(document.rootFrame(), page.width() - margins, scale, base, &device);
  if (wider > 1) {
    laidOut.scale = 1 / (wider * 1.01);
    fitTables(document.rootFrame(), page.width() / laidOut.scale - margins, scale, base, &device);
  }
  document.setPageSize(page / laidOut.scale);
  // Anything still wider than the page (a picture, a table of given widths): the same.
  const qreal needed = document.size().width() * laidOut.scale;
  if (needed > page.width()) {
    laidOut.scale *= page.width() / needed;
    document.setPageSize(page / laidOut.scale);
  }
  return laidOut;
}

bool printReport(const RenderedReport& report, QPagedPaintDevice& device) {
  const LaidOutReport laidOut = layOut(report, device);
  QTextDocument& document = *laidOut.document;
  QPainter painter(&device);
  if (!painter.isActive()) return false;
  const QSizeF page = document.pageSize();
  const QFont numberFont(document.defaultFont(), &device);
  const QFontMetricsF numberMetrics(numberFont, &device);
  const int pages = document.pageCount();
  for (int i = 0; i < pages; ++i) {
    if (i > 0 && !device.newPage()) return false;
    painter.save();
    painter.scale(laidOut.scale, laidOut.scale);
    painter.translate(0, -i * page.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, i * page.height(), page.width(), page.height());
    painter.setClipRect(context.clip);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
    const QString number = QString::number(i + 1);
    painter.setFont(numberFont);
    painter.drawText(QPointF(device.width() - numberMetrics.horizontalAdvance(number),
                             device.height() - numberMetrics.descent()),
                     number);
  }
  return painter.end();
}

}  // namespace vordan::report
