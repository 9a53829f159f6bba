#include "platform/report/page_layout.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QTextCharFormat>
#include <QtMath>
#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "platform/report/column_fit.h"
#include "platform/report/paragraph_lines.h"

Q_GUI_EXPORT int qt_defaultDpiY();

namespace vordan::report {

namespace {

// The margin of the document's frame and of a paragraph, in pixels, as Qt gives them.
constexpr qreal DocumentMargin = 4;
constexpr qreal ParagraphMargin = 12;

// Qt's layout keeps lengths in 1/64 of a unit, cut (not rounded) from real numbers; these
// round as it does.
qreal fixed(qreal v) { return std::trunc(v * 64) / 64; }
qreal whole(qreal v) { return std::floor(fixed(v) + 0.5); }
int pageOf(qreal y, qreal pageHeight) { return int(std::floor(fixed(y) / pageHeight)); }

// A length as Qt's layout holds it, in 1/64 of a unit, for the sums where its rounding
// decides a column's width.
struct Fx {
  qint64 v = 0;
  static Fx real(qreal r) { return {qint64(int(r * 64))}; }
  static Fx units(qint64 i) { return {i * 64}; }
  qreal toReal() const { return qreal(v) / 64; }
  Fx operator+(Fx o) const { return {v + o.v}; }
  Fx operator-(Fx o) const { return {v - o.v}; }
  Fx operator*(Fx o) const {
    const qint64 a = v < 0 ? -v : v;
    const qint64 b = o.v < 0 ? -o.v : o.v;
    const qint64 r = (a * b + 0x20) >> 6;
    return {(v < 0) != (o.v < 0) ? -r : r};
  }
  Fx operator/(Fx o) const {
    if (o.v == 0) return {0x7FFFFFFF};
    const qint64 a = v < 0 ? -v : v;
    const qint64 b = o.v < 0 ? -o.v : o.v;
    const qint64 r = ((a << 6) + (b >> 1)) / b;
    return {(v < 0) != (o.v < 0) ? -r : r};
  }
  Fx divided(int d) const { return {v / d}; }
  Fx round() const { return {(v + 32) & -64}; }
  Fx ceil() const { return {(v + 63) & -64}; }
  bool operator<(Fx o) const { return v < o.v; }
  bool operator>=(Fx o) const { return v >= o.v; }
  bool operator<=(Fx o) const { return v <= o.v; }
};

// Joins rectangles of one colour that meet side by side into one, then those that meet
// one above the other: a table's borders become a line per row and per column, not four
// per cell.
void joinRects(std::vector<PlacedRect>& rects) {
  constexpr qreal Touch = 1.0 / 64;
  const auto join = [&](auto key, auto along, auto meets) {
    std::sort(rects.begin(), rects.end(), [&](const PlacedRect& a, const PlacedRect& b) {
      return std::make_tuple(a.color.rgba(), key(a.rect), along(a.rect)) <
             std::make_tuple(b.color.rgba(), key(b.rect), along(b.rect));
    });
    std::vector<PlacedRect> joined;
    for (const PlacedRect& r : rects) {
      if (!joined.empty() && joined.back().color == r.color &&
          key(joined.back().rect) == key(r.rect) && meets(joined.back().rect, r.rect)) {
        joined.back().rect = joined.back().rect.united(r.rect);
      } else {
        joined.push_back(r);
      }
    }
    rects = std::move(joined);
  };
  join([](const QRectF& r) { return std::make_pair(r.top(), r.height()); },
       [](const QRectF& r) { return r.left(); },
       [&](const QRectF& a, const QRectF& b) { return b.left() <= a.right() + Touch; });
  join([](const QRectF& r) { return std::make_pair(r.left(), r.width()); },
       [](const QRectF& r) { return r.top(); },
       [&](const QRectF& a, const QRectF& b) { return b.top() <= a.bottom() + Touch; });
}

struct LaidLines {
  std::vector<TextLine> lines;
  std::vector<qreal> tops;  // of each line, from the paragraph's own top
  qreal width = 0;
  Alignment alignment = Alignment::Left;
};

// A table laid out at `top` on the page: where its rows and columns are.
struct TableGeometry {
  qreal top = 0;
  std::vector<qreal> columnX;  // of each column's cells, from the table's left
  std::vector<qreal> columnWidth;
  std::vector<qreal> rowY;  // from the table's top
  std::vector<qreal> rowHeight;
  std::vector<LaidLines> cells;  // as the table's cells
  qreal height = 0;
};

class Layout {
 public:
  Layout(const HtmlSubset& report, QPagedPaintDevice& device, qreal footHeight)
      : report_(report) {
    result_.measurer = std::make_unique<Measurer>(QFont(), &device);
    px_ = qreal(device.logicalDpiY()) / qt_defaultDpiY();
    scale_ = htmlToDevice(device);
    devicePage_ = QSizeF(device.width(), device.height() - footHeight);
    margin_ = whole(DocumentMargin * px_);
  }

  std::optional<PageLayout> run() {
    if (!fontsHaveEveryCharacter()) return std::nullopt;
    // The columns fitted to the page; a table whose longest words cannot fit across it has
    // the page laid out as wide as they need (and a little more, for the rounding of the
    // columns), and drawn smaller. The columns keep the shares fitted at the page's own
    // width, as in the text document's layout (whose tables, once fitted, are not again).
    const qreal wider = fitTables(devicePage_.width() - 2 * DocumentMargin * scale_);
    if (wider > 1) result_.scale = 1 / (wider * 1.01);
    pageWidth_ = fixed(devicePage_.width() / result_.scale);
    pageHeight_ = fixed(devicePage_.height() / result_.scale);
    contentWidth_ = pageWidth_ - 2 * margin_;
    if (!flow()) return std::nullopt;
    return std::move(result_);
  }

 private:
  MeasuredFont& fontOf(const TextStyle& style) {
    for (const auto& [known, font] : styles_)
      if (known == style) return *font;
    QTextCharFormat format;
    if (!style.documentDefault) {
      format.setFontFamilies({report_.family});
      format.setFontPointSize(style.pointSize);
      if (style.bold) format.setFontWeight(QFont::Bold);
    }
    MeasuredFont& font = result_.measurer->fontOf(format.font());
    styles_.emplace_back(style, &font);
    return font;
  }

  // Whether every text of the report is in its own font: a line holding a character that
  // another font draws takes that font's height in Qt's layout, which ours does not know.
  bool fontsHaveEveryCharacter() {
    const auto covered = [this](const Paragraph& paragraph) {
      for (const TextRun& run : paragraph.runs)
        if (!fontOf(run.style).covers(run.text)) return false;
      return true;
    };
    for (const BodyItem& item : report_.items) {
      if (item.kind == BodyItem::Kind::Paragraph && !covered(item.paragraph)) return false;
      if (item.kind == BodyItem::Kind::Table)
        for (const CellBox& cell : item.table.cells)
          if (!covered(cell.text)) return false;
    }
    return true;
  }

  std::vector<FontText> piecesOf(const Paragraph& paragraph) {
    std::vector<FontText> pieces;
    for (const TextRun& run : paragraph.runs) pieces.push_back({&fontOf(run.style), run.text});
    return pieces;
  }

  qreal fitTables(qreal available) {
    qreal wider = 1;
    for (const BodyItem& item : report_.items) {
      if (item.kind != BodyItem::Kind::Table) continue;
      const TableBox& table = item.table;
      std::vector<CellWidths> cells;
      for (const CellBox& cell : table.cells)
        cells.push_back({cell.column, cell.span,
                         result_.measurer->paragraph(piecesOf(cell.text), cell.text.noWrap)});
      cellWidths_.push_back(cells);
      fits_.push_back(fitColumnWidths(table.spec, cells, available, scale_));
      wider = std::max(wider, fits_.back().wider);
    }
    return wider;
  }

  // The root frame's flow: paragraphs and tables down the pages.
  bool flow() {
    y_ = margin_;
    pageBottom_ = pageHeight_ - margin_;
    enum class Previous { None, Block, TableBox } previous = Previous::None;
    qreal previousBottomMargin = 0;
    std::size_t tableIndex = 0;
    for (const BodyItem& item : report_.items) {
      if (item.kind == BodyItem::Kind::Table) {
        if (!placeTable(item.table, tableIndex++)) return false;
        previous = Previous::TableBox;
        continue;
      }
      Paragraph breaks;
      const bool isParagraph = item.kind == BodyItem::Kind::Paragraph;
      if (!isParagraph) {
        // Breaks in the body: a block of their own, its empty lines in the document's font.
        breaks.style.documentDefault = true;
        TextStyle plain;
        plain.documentDefault = true;
        breaks.runs.push_back({plain, QString(item.breaks, QChar::LineSeparator)});
      }
      const Paragraph& paragraph = isParagraph ? item.paragraph : breaks;
      const qreal topMargin = isParagraph ? ParagraphMargin : 0;
      // After a table, a paragraph follows the empty block Qt leaves there (hidden, but the
      // margin is taken between it and the paragraph); breaks go in that block itself.
      bool afterTable = false;
      if (previous == Previous::TableBox) {
        if (isParagraph) {
          previous = Previous::Block;
          previousBottomMargin = 0;
        } else {
          afterTable = true;
        }
      }
      if (previous == Previous::Block) {
        const qreal margin = std::max(topMargin, previousBottomMargin);
        if (margin > 0) y_ += fixed(margin * px_);
      }
      const qreal origY = y_;
      const qreal origPageBottom = pageBottom_;
      std::optional<LaidLines> laid = layOutBlock(paragraph, contentWidth_);
      if (!laid) return false;
      if (afterTable && !laid->lines.empty()) {
        // A block after a table that starts with a line separator moves up by a line.
        const qreal height = laid->lines.front().height;
        if (pageBottom_ == origPageBottom) {
          y_ -= height;
          for (qreal& top : laid->tops) top -= height;
        } else {
          y_ = origY - height;
          pageBottom_ = origPageBottom;
          laid = layOutBlock(paragraph, contentWidth_);
        }
      }
      if (isParagraph) placeLines(*laid, margin_, 0);
      previous = Previous::Block;
      previousBottomMargin = isParagraph ? ParagraphMargin : 0;
    }
    // The document ends with its frame's margin; a page for every page height begun.
    const qreal height = y_ + margin_;
    const int pages = std::max(1, int(std::ceil(height / pageHeight_)));
    result_.pages.resize(std::size_t(pages));
    for (auto& [page, content] : pending_)
      if (page >= 0 && page < pages) {
        auto& target = result_.pages[std::size_t(page)];
        for (PlacedText& t : content.texts) target.texts.push_back(std::move(t));
      }
    for (const PlacedRect& r : fills_) addRect(r);
    for (const PlacedRect& r : borders_) addRect(r, true);
    for (PageContent& page : result_.pages) joinRects(page.borders);
    return true;
  }

  // Lays out a block of the root frame's flow at y_, its lines pushed to the next page
  // when they do not fit; tops from the page's top.
  std::optional<LaidLines> layOutBlock(const Paragraph& paragraph, qreal width) {
    std::optional<LaidLines> laid = brokenIntoLines(paragraph, width);
    if (!laid) return std::nullopt;
    const qreal contentHeight = pageHeight_ - 2 * margin_;
    for (const TextLine& line : laid->lines) {
      while (y_ + line.height > pageBottom_ && contentHeight >= line.height) newPage();
      laid->tops.push_back(y_);
      y_ += line.height;
    }
    return laid;
  }

  // `text` broken into lines `width` wide, not yet placed (no tops).
  std::optional<LaidLines> brokenIntoLines(const Paragraph& text, qreal width) {
    std::optional<std::vector<TextLine>> lines = breakLines(
        text, width, [this](const TextStyle& s) -> MeasuredFont& { return fontOf(s); });
    if (!lines) return std::nullopt;
    LaidLines laid;
    laid.width = width;
    laid.alignment = text.alignment;
    laid.lines = std::move(*lines);
    return laid;
  }

  void newPage() {
    pageBottom_ += pageHeight_;
    y_ = std::max(y_, pageBottom_ - pageHeight_ + 2 * margin_);
  }

  // The texts of laid-out lines, their tops offset by `dy`, their left at `left`.
  void placeLines(const LaidLines& laid, qreal left, qreal dy) {
    for (std::size_t i = 0; i < laid.lines.size(); ++i) {
      const TextLine& line = laid.lines[i];
      const qreal top = laid.tops[i] + dy;
      const qreal x = left + alignedStart(line, laid.width, laid.alignment);
      const qreal baseline = top + line.ascent;
      const int page = pageOf(top, pageHeight_);
      const qreal pageTop = page * pageHeight_;
      for (const LinePiece& piece : line.pieces) {
        if (piece.text.isEmpty()) continue;
        pending_[page].texts.push_back(
            {piece.font, piece.text, QPointF(x + piece.x, baseline - pageTop)});
      }
    }
  }

  // Qt's layout of a table at y_ (moved to the next page when its first row is not on
  // this one), its geometry, and its drawing.
  bool placeTable(const TableBox& table, std::size_t index) {
    const ColumnFit& fit = fits_[index];
    const std::vector<CellWidths>& widths = cellWidths_[index];
    TableGeometry g;
    if (!layOutTable(table, fit, widths, y_, g)) return false;
    if (y_ + g.rowY.front() > pageBottom_) {
      newPage();
      if (!layOutTable(table, fit, widths, y_, g)) return false;
    }
    drawTable(table, g);
    y_ += g.height;
    pageBottom_ = (pageOf(y_, pageHeight_) + 1) * pageHeight_ - margin_;
    return true;
  }

  bool layOutTable(const TableBox& table, const ColumnFit& fit,
                   const std::vector<CellWidths>& cellWidths, qreal top, TableGeometry& g) {
    const TableSpec& spec = table.spec;
    const int columns = spec.columns;
    g = TableGeometry();
    g.top = top;
    border_ = whole(spec.border * px_);
    const qreal b = border_;
    const qreal spacing = whole(spec.cellSpacing * px_);
    const qreal padding = spec.cellPadding * px_;
    const qreal effectiveTop = margin_ + b;
    const qreal effectiveBottom = margin_ + b;
    // The table's width: its share of the page's, less its frame.
    const qreal percentage = fit.tablePercentage ? *fit.tablePercentage
                             : spec.widthType == TableSpec::Width::Percentage ? spec.width
                                                                              : 100;
    const Fx border = Fx::real(b);
    const Fx space = Fx::real(spacing);
    const Fx contents = Fx::real(contentWidth_ * percentage / 100) - Fx::units(2) * border;
    Fx remaining = contents - Fx::units(2 * columns) * border - Fx::units(columns - 1) * space -
                   Fx::units(2) * space;
    const Fx initialTotal = remaining;
    // Each column at least as wide as its longest word, with the padding.
    std::vector<Fx> least(static_cast<std::size_t>(columns), Fx::units(1));
    for (std::size_t i = 0; i < table.cells.size(); ++i) {
      const CellBox& cell = table.cells[i];
      const Widths w = cellWidths[i].widths;
      Fx toShare = Fx::real(w.least) + Fx::real(padding) + Fx::real(padding);
      for (int n = 0; n < cell.span; ++n) {
        Fx& column = least[std::size_t(cell.column + n)];
        const Fx share = toShare.divided(cell.span - n);
        column = (column < share ? share : column).ceil();
        toShare = toShare - column;
        if (toShare <= Fx()) break;
      }
    }
    Fx totalPercentage;
    Fx totalLeast;
    for (int c = 0; c < columns; ++c) {
      totalPercentage = totalPercentage + Fx::real(fit.percentages[std::size_t(c)]);
      totalLeast = totalLeast + least[std::size_t(c)];
    }
    const Fx totalPercentaged = (initialTotal * totalPercentage).divided(100);
    Fx remainingLeast = totalLeast;
    std::vector<Fx> fxWidths(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      const Fx l = least[std::size_t(c)];
      remainingLeast = remainingLeast - l;
      const Fx w = totalPercentaged * Fx::real(fit.percentages[std::size_t(c)]) / totalPercentage;
      Fx chosen = l;
      if (w >= l) {
        const Fx most = remaining - remainingLeast;
        chosen = w;
        if (most < chosen) chosen = most;
        if (chosen < l) chosen = l;
      }
      fxWidths[std::size_t(c)] = chosen;
      remaining = remaining - chosen;
    }
    // Whole units, each column's rounding carried to the next.
    Fx error;
    std::vector<qreal> widths;
    for (Fx& w : fxWidths) {
      const Fx original = w;
      w = (w - error).round();
      error = w - original;
      widths.push_back(w.toReal());
    }
    g.columnX.resize(std::size_t(columns));
    g.columnX[0] = b + spacing + b;
    for (int c = 1; c < columns; ++c)
      g.columnX[std::size_t(c)] = g.columnX[std::size_t(c - 1)] + widths[std::size_t(c - 1)] + 2 * b + spacing;
    g.columnWidth = widths;
    if (g.columnX.back() + widths.back() + spacing + 2 * b > contentWidth_ + 0.5) return false;

    // The rows down the pages.
    const int rows = table.rows;
    g.rowY.assign(std::size_t(rows), 0);
    g.rowHeight.assign(std::size_t(rows), 0);
    g.cells.assign(table.cells.size(), LaidLines());
    std::vector<std::vector<std::size_t>> cellsOfRow(static_cast<std::size_t>(rows));
    for (std::size_t i = 0; i < table.cells.size(); ++i) cellsOfRow[std::size_t(table.cells[i].row)].push_back(i);
    const int headerRows = table.headerRows;
    qreal effectiveTopNow = effectiveTop;
    bool droppedTable = false;
    const int tableStartPage = pageOf(top, pageHeight_);
    g.rowY[0] = b + spacing + b;
    for (int r = 0; r < rows; ++r) {
      if (r > 0) g.rowY[std::size_t(r)] = g.rowY[std::size_t(r - 1)] + g.rowHeight[std::size_t(r - 1)] + 2 * b + spacing;
      qreal& rowY = g.rowY[std::size_t(r)];
      const int currentPage = pageOf(rowY + top, pageHeight_);
      const qreal pageBottom = (currentPage + 1) * pageHeight_ - effectiveBottom - top - spacing - b;
      const qreal pageTop = currentPage * pageHeight_ + effectiveTopNow - top + spacing + b;
      const qreal nextPageTop = pageTop + pageHeight_;
      if (rowY > pageBottom)
        rowY = nextPageTop;
      else if (rowY < pageTop)
        rowY = pageTop;
      bool restart = false;
      bool mayDrop = true;  // a row goes to the next page once
      while (true) {
        const int rowStartPage = pageOf(rowY + top, pageHeight_);
        if (r <= headerRows && rowStartPage > tableStartPage && !droppedTable) {
          // The header or the first row would start on the next page: the whole table goes.
          g.rowY[0] = nextPageTop;
          effectiveTopNow = effectiveTop;
          droppedTable = true;
          restart = true;
          break;
        }
        bool dropRow = mayDrop && !cellsOfRow[std::size_t(r)].empty();
        g.rowHeight[std::size_t(r)] = 0;
        for (const std::size_t i : cellsOfRow[std::size_t(r)]) {
          const CellBox& cell = table.cells[i];
          const int last = cell.column + cell.span - 1;
          const qreal width = g.columnX[std::size_t(last)] + widths[std::size_t(last)] - g.columnX[std::size_t(cell.column)] - 2 * padding;
          std::optional<LaidLines> laid = layOutCell(cell.text, width, top + rowY + padding,
                                                     effectiveTopNow + spacing + b + padding,
                                                     effectiveBottom + spacing + b + padding);
          if (!laid) return false;
          const qreal height = whole(laid->tops.back() + laid->lines.back().height + 2 * padding);
          g.rowHeight[std::size_t(r)] = std::max(g.rowHeight[std::size_t(r)], height);
          if (rowY + padding + laid->tops.front() < pageBottom) dropRow = false;
          g.cells[i] = std::move(*laid);
        }
        if (!dropRow) break;
        mayDrop = false;
        rowY = nextPageTop;
        g.rowHeight[std::size_t(r)] = 0;
        if (r > headerRows) g.rowHeight[std::size_t(r - 1)] = pageBottom - g.rowY[std::size_t(r - 1)];
      }
      if (restart) {
        r = -1;
        continue;
      }
      if (r == headerRows - 1) {
        qreal header = g.rowY[std::size_t(r)] + g.rowHeight[std::size_t(r)] - g.rowY[0] + spacing + 2 * b;
        header -= header * std::floor(header / pageHeight_);
        headerHeight_ = header;
        effectiveTopNow += header;
      }
    }
    if (headerRows == 0) headerHeight_ = 0;
    g.height = g.rowY.back() + g.rowHeight.back() + b + spacing + b;
    effectiveTop_ = effectiveTop;
    effectiveBottom_ = effectiveBottom;
    spacing_ = spacing;
    padding_ = padding;
    return true;
  }

  // A cell's text from `frameY` (absolute), its lines pushed past the page's foot.
  std::optional<LaidLines> layOutCell(const Paragraph& text, qreal width, qreal frameY,
                                      qreal pageTopMargin, qreal pageBottomMargin) {
    std::optional<LaidLines> laid = brokenIntoLines(text, width);
    if (!laid) return std::nullopt;
    const int page = pageOf(frameY, pageHeight_);
    qreal bottom = (page + 1) * pageHeight_ - pageBottomMargin;
    qreal y = std::max<qreal>(0, page * pageHeight_ + pageTopMargin - frameY);
    const qreal contentHeight = pageHeight_ - pageBottomMargin - pageTopMargin;
    for (const TextLine& line : laid->lines) {
      while (frameY + y + line.height > bottom && contentHeight >= line.height) {
        bottom += pageHeight_;
        y = std::max(y, bottom - pageHeight_ + pageBottomMargin + pageTopMargin - frameY);
      }
      laid->tops.push_back(y);
      y += line.height;
    }
    return laid;
  }

  void drawTable(const TableBox& table, const TableGeometry& g) {
    const QPointF off(std::round(margin_), std::round(g.top));
    const qreal b = border_;
    // A cell's rectangle, its background, its border and its text, `dy` lower.
    const auto drawCell = [&](std::size_t i, qreal dy) {
      const CellBox& cell = table.cells[i];
      const int last = cell.column + cell.span - 1;
      const QRectF rect(off.x() + g.columnX[std::size_t(cell.column)],
                        off.y() + g.rowY[std::size_t(cell.row)] + dy,
                        g.columnX[std::size_t(last)] + g.columnWidth[std::size_t(last)] - g.columnX[std::size_t(cell.column)],
                        g.rowHeight[std::size_t(cell.row)]);
      const qreal topMargin = effectiveTop_ + spacing_ + b + (cell.row >= table.headerRows ? headerHeight_ : 0);
      const qreal bottomMargin = effectiveBottom_ + spacing_ + b;
      if (cell.background) addClipped(fills_, rect, *cell.background, topMargin, bottomMargin);
      if (b > 0) {
        const QColor grey(0x80, 0x80, 0x80);
        // Its four edges, the upright ones across the corners, so that the edges of
        // neighbouring cells meet and join into one line each (joinRects).
        addClipped(borders_, QRectF(rect.left() - b, rect.top() - b, rect.width() + 2 * b, b), grey, topMargin - b, bottomMargin - b);
        addClipped(borders_, QRectF(rect.left() - b, rect.bottom(), rect.width() + 2 * b, b), grey, topMargin - b, bottomMargin - b);
        addClipped(borders_, QRectF(rect.left() - b, rect.top() - b, b, rect.height() + 2 * b), grey, topMargin - b, bottomMargin - b);
        addClipped(borders_, QRectF(rect.right(), rect.top() - b, b, rect.height() + 2 * b), grey, topMargin - b, bottomMargin - b);
      }
      placeLines(g.cells[i], rect.left() + padding_, rect.top() + padding_);
    };
    for (std::size_t i = 0; i < table.cells.size(); ++i) drawCell(i, 0);
    // The header rows again at the top of each page the table goes on to.
    const int startPage = pageOf(g.top, pageHeight_);
    const int endPage = pageOf(g.top + g.height, pageHeight_);
    for (int page = startPage + 1; page <= endPage; ++page) {
      const qreal headerOffset = page * pageHeight_ + effectiveTop_ + spacing_ + b - g.rowY[0];
      for (std::size_t i = 0; i < table.cells.size() && table.cells[i].row < table.headerRows; ++i)
        drawCell(i, headerOffset - off.y());
    }
    if (b > 0) {
      // The table's frame, on each page it is on.
      const QRectF frame(off.x(), off.y(), g.columnX.back() + g.columnWidth.back() + spacing_ + 2 * b, g.height);
      const QColor grey(0x80, 0x80, 0x80);
      addClipped(borders_, QRectF(frame.left(), frame.top(), b, frame.height()), grey, effectiveTop_ - b, effectiveBottom_ - b);
      addClipped(borders_, QRectF(frame.right() - b, frame.top(), b, frame.height()), grey, effectiveTop_ - b, effectiveBottom_ - b);
      addClipped(borders_, QRectF(frame.left(), frame.top(), frame.width(), b), grey, effectiveTop_ - b, effectiveBottom_ - b);
      addClipped(borders_, QRectF(frame.left(), frame.bottom() - b, frame.width(), b), grey, effectiveTop_ - b, effectiveBottom_ - b);
    }
  }

  // `rect` (absolute), cut where it runs across pages to each page's band between margins.
  void addClipped(std::vector<PlacedRect>& into, const QRectF& rect, const QColor& color,
                  qreal topMargin, qreal bottomMargin) {
    const int first = pageOf(rect.top(), pageHeight_);
    const int last = pageOf(rect.bottom(), pageHeight_);
    if (first == last) {
      into.push_back({rect, color});
      return;
    }
    for (int page = first; page <= last; ++page) {
      QRectF part = rect;
      part.setTop(std::max(rect.top(), page * pageHeight_ + topMargin));
      part.setBottom(std::min(rect.bottom(), (page + 1) * pageHeight_ - bottomMargin));
      if (part.bottom() > part.top()) into.push_back({part, color});
    }
  }

  void addRect(const PlacedRect& r, bool border = false) {
    const int page = pageOf(r.rect.top(), pageHeight_);
    if (page < 0 || std::size_t(page) >= result_.pages.size()) return;
    PageContent& content = result_.pages[std::size_t(page)];
    (border ? content.borders : content.fills)
        .push_back({r.rect.translated(0, -page * pageHeight_), r.color});
  }

  const HtmlSubset& report_;
  PageLayout result_;
  std::vector<ColumnFit> fits_;                       // of each table
  std::vector<std::vector<CellWidths>> cellWidths_;  // of each table's cells
  std::vector<std::pair<TextStyle, MeasuredFont*>> styles_;
  qreal px_ = 1;
  qreal scale_ = 1;
  QSizeF devicePage_;
  qreal margin_ = 0;
  qreal pageWidth_ = 0;
  qreal pageHeight_ = 0;
  qreal contentWidth_ = 0;
  qreal y_ = 0;
  qreal pageBottom_ = 0;
  // Of the table being laid out.
  qreal border_ = 0;
  qreal spacing_ = 0;
  qreal padding_ = 0;
  qreal effectiveTop_ = 0;
  qreal effectiveBottom_ = 0;
  qreal headerHeight_ = 0;
  std::map<int, PageContent> pending_;
  std::vector<PlacedRect> fills_;
  std::vector<PlacedRect> borders_;
};

}  // namespace

std::optional<PageLayout> layOutPages(const HtmlSubset& report, QPagedPaintDevice& device,
                                      qreal footHeight) {
  return Layout(report, device, footHeight).run();
}

}  // namespace vordan::report
