#include "platform/report/text_document.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <memory>
#include <utility>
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

// The widths of words in the fonts of one report. A statement has a handful of fonts and
// the same words (dates, types, descriptions) on most of its rows: each font's metrics are
// made once and each word is shaped once per font.
class Measurer {
 public:
  Measurer(QFont base, QPaintDevice* device) : base_(std::move(base)), device_(device) {}

  Widths block(const QTextBlock& block) {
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
      Font& font = fontOf(fragment.charFormat().font());
      const QString text = fragment.text();
      qsizetype start = 0;
      for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const QChar c = end ? QChar() : text.at(i);
        if (!end && !isBlank(c) && c != QChar::LineSeparator) continue;
        const qreal piece = font.advance(text.mid(start, i - start));
        word += piece;
        line += piece;
        if (!end) {
          endWord();
          if (c == QChar::LineSeparator) {
            endLine();
          } else {
            line += font.metrics.horizontalAdvance(c);
          }
        }
        start = i + 1;
      }
    }
    endWord();
    endLine();
    return w;
  }

  Widths cell(const QTextTableCell& cell) {
    Widths w;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
      const QTextBlock b = it.currentBlock();
      if (!b.isValid()) continue;  // a frame inside the cell: not measured
      const Widths bw = block(b);
      w.least = std::max(w.least, bw.least);
      w.most = std::max(w.most, bw.most);
    }
    return w;
  }

 private:
  struct Font {
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, qreal> advances;
    qreal advance(const QString& word) {
      const auto known = advances.constFind(word);
      if (known != advances.constEnd()) return *known;
      const qreal width = metrics.horizontalAdvance(word);
      advances.insert(word, width);
      return width;
    }
  };

  Font& fontOf(const QFont& fragmentFont) {
    const QFont font = fragmentFont.resolve(base_);
    for (const std::unique_ptr<Font>& f : fonts_)
      if (f->font == font) return *f;
    fonts_.push_back(std::make_unique<Font>(Font{font, QFontMetricsF(font, device_), {}}));
    return *fonts_.back();
  }

  QFont base_;
  QPaintDevice* device_;
  std::vector<std::unique_ptr<Font>> fonts_;
};

// Gives the columns of `table` widths by their content within `available` (device units).
// Answers how many times wider than `available` the page would have to be for the table's
// longest words to fit (1 when they do).
qreal fitColumns(QTextTable& table, qreal available, qreal scale, Measurer& measurer) {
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
  struct Spanning {
    int column;
    int span;
    Widths widths;
  };
  std::vector<Spanning> spanning;
  for (int r = 0; r < table.rows(); ++r) {
    for (int c = 0; c < columns; ++c) {
      const QTextTableCell cell = table.cellAt(r, c);
      if (cell.row() != r || cell.column() != c) continue;
      const int span = cell.columnSpan();
      if (span > 1) {
        if (c + span <= columns) spanning.push_back({c, span, measurer.cell(cell)});
        continue;
      }
      const Widths w = measurer.cell(cell);
      Widths& column = widths[static_cast<std::size_t>(c)];
      column.least = std::max(column.least, w.least + cellExtra);
      column.most = std::max(column.most, w.most + cellExtra);
    }
  }
  // A cell across several columns: what its text needs beyond theirs, shared among them.
  for (const Spanning& s : spanning) {
    Widths together;
    for (int k = s.column; k < s.column + s.span; ++k) {
      together.least += widths[static_cast<std::size_t>(k)].least;
      together.most += widths[static_cast<std::size_t>(k)].most;
    }
    const qreal extraLeast =
        std::max<qreal>(0, s.widths.least + cellExtra - together.least) / s.span;
    const qreal extraMost = std::max<qreal>(0, s.widths.most + cellExtra - together.most) / s.span;
    for (int k = s.column; k < s.column + s.span; ++k) {
      widths[static_cast<std::size_t>(k)].least += extraLeast;
      widths[static_cast<std::size_t>(k)].most += extraMost;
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

qreal fitTables(QTextFrame* frame, qreal available, qreal scale, Measurer& measurer) {
  qreal wider = 1;
  for (QTextFrame* child : frame->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(child);
    wider = std::max(wider, table ? fitColumns(*table, available, scale, measurer)
                                  : fitTables(child, available, scale, measurer));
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
  Measurer measurer(document.defaultFont(), &device);
  // A table whose longest words cannot fit across the page: the page is laid out as wide
  // as they need (and a little more, for the rounding of the columns), and drawn smaller.
  const qreal wider = fitTables(document.rootFrame(), page.width() - margins, scale, measurer);
  if (wider > 1) {
    laidOut.scale = 1 / (wider * 1.01);
    fitTables(document.rootFrame(), page.width() / laidOut.scale - margins, scale, measurer);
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
