#include "platform/report/text_document.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/report/column_fit.h"
#include "platform/report/measurer.h"
#include "platform/report/page_foot.h"
#include "platform/report/report_colors.h"
#include "platform/report/report_printer.h"


namespace vordan::report {

namespace {

// The pieces of a block's text, each in its font.
std::vector<FontText> piecesOf(const QTextBlock& block, Measurer& measurer) {
  std::vector<FontText> pieces;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid()) continue;
    pieces.push_back({&measurer.fontOf(fragment.charFormat().font()), fragment.text()});
  }
  return pieces;
}

Widths cellWidths(const QTextTableCell& cell, Measurer& measurer) {
  Widths w;
  for (auto it = cell.begin(); !it.atEnd(); ++it) {
    const QTextBlock b = it.currentBlock();
    if (!b.isValid()) continue;  // a frame inside the cell: not measured
    const Widths bw = measurer.paragraph(piecesOf(b, measurer), b.blockFormat().nonBreakableLines());
    w.least = std::max(w.least, bw.least);
    w.most = std::max(w.most, bw.most);
  }
  return w;
}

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
  TableSpec spec;
  spec.columns = columns;
  spec.cellPadding = format.cellPadding();
  spec.border = format.border();
  spec.cellSpacing = format.cellSpacing();
  const QTextLength asked = format.width();
  spec.widthType = asked.type() == QTextLength::FixedLength        ? TableSpec::Width::Fixed
                   : asked.type() == QTextLength::PercentageLength ? TableSpec::Width::Percentage
                                                                    : TableSpec::Width::Variable;
  spec.width = asked.rawValue();
  std::vector<CellWidths> cells;
  for (int r = 0; r < table.rows(); ++r) {
    for (int c = 0; c < columns; ++c) {
      const QTextTableCell cell = table.cellAt(r, c);
      if (cell.row() != r || cell.column() != c) continue;
      cells.push_back({c, cell.columnSpan(), cellWidths(cell, measurer)});
    }
  }
  const ColumnFit fit = fitColumnWidths(spec, cells, available, scale);
  QList<QTextLength> constraints;
  for (const qreal p : fit.percentages)
    constraints.push_back(QTextLength(QTextLength::PercentageLength, p));
  format.setColumnWidthConstraints(constraints);
  if (fit.tablePercentage)
    format.setWidth(QTextLength(QTextLength::PercentageLength, *fit.tablePercentage));
  table.setFormat(format);
  return fit.wider;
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
  const qreal scale = htmlToDevice(device);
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

bool printWithTextDocument(const RenderedReport& report, QPagedPaintDevice& device) {
  const LaidOutReport laidOut = layOut(report, device);
  QTextDocument& document = *laidOut.document;
  QPainter painter(&device);
  if (!painter.isActive()) return false;
  const QSizeF page = document.pageSize();
  const int pages = document.pageCount();
  for (int i = 0; i < pages; ++i) {
    if (i > 0 && !device.newPage()) return false;
    painter.save();
    painter.scale(laidOut.scale, laidOut.scale);
    painter.translate(0, -i * page.height());
    QAbstractTextDocumentLayout::PaintContext context;
    // Text without a colour of its own takes the context's, not the desktop's.
    context.palette.setColor(QPalette::Text, ReportTextColor);
    context.clip = QRectF(0, i * page.height(), page.width(), page.height());
    painter.setClipRect(context.clip);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
    paintPageNumber(painter, device, i + 1);
  }
  return painter.end();
}

}  // namespace vordan::report
