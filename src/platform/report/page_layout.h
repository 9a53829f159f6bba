#pragma once
// Our own layout of a report read as boxes (html_subset.h) on a device's pages, with the
// geometry Qt's text document gives the same HTML: the same fonts and line breaks, the
// same column widths (column_fit.h), paragraph margins, cell padding and borders, the same
// page breaks (a table's header rows repeated at the top of each page it goes on to), the
// same scaling of a page too narrow for a table's longest words. Qt header: include from
// this folder's .cpp files only.
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "platform/report/html_subset.h"
#include "platform/report/measurer.h"

class QPagedPaintDevice;

namespace vordan::report {

// A stretch of text in one font, from its baseline's left end.
struct PlacedText {
  MeasuredFont* font = nullptr;
  QString text;
  QPointF origin;
};

struct PlacedRect {
  QRectF rect;
  QColor color;
};

// What a page shows, in the layout's units from the page's top left corner.
struct PageContent {
  std::vector<PlacedText> texts;
  std::vector<PlacedRect> fills;    // cell backgrounds
  std::vector<PlacedRect> borders;  // drawn over them
};

struct PageLayout {
  std::unique_ptr<Measurer> measurer;  // owns the fonts of the texts
  std::vector<PageContent> pages;
  qreal scale = 1;  // by which the layout is drawn on the device (1 at most)
};

// The report laid out for `device`'s pages (less the band of the page number at the foot,
// `footHeight` device units); nothing when something is wider than the page even drawn
// smaller, or a text holds a character its font does not have (the text document's path
// handles those).
std::optional<PageLayout> layOutPages(const HtmlSubset& report, QPagedPaintDevice& device,
                                      qreal footHeight);

}  // namespace vordan::report
