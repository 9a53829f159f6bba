/*
 * Paints laid-out pages on a paged device, page by page: cell backgrounds, then borders over them,
 * then every text of the page, then its page number. Texts are turned into glyphs by a Shaper that
 * keeps each font's shaped strings for the whole job, so a repeated string is shaped once. The
 * glyphs of one page are gathered by raw font in PageGlyphs and drawn in one glyph run per font,
 * after which PageGlyphs empties for the next page.
 */
#include "platform/report/page_painter.h"

#include <QGlyphRun>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <map>
#include <unordered_map>

#include "platform/report/page_foot.h"
#include "platform/report/report_colors.h"

namespace vordan::report {

namespace {

// The glyphs of a text as Qt's layout shapes it, from its baseline's left end.
struct ShapedPart {
  QRawFont font;
  QList<quint32> glyphs;
  QList<QPointF> positions;
};
using Shaped = std::vector<ShapedPart>;

// Texts shaped once per font: a statement repeats its types, dates and descriptions.
class Shaper {
 public:
  explicit Shaper(const QPaintDevice& device) : device_(device) {}

  const Shaped& shape(MeasuredFont& font, const QString& text) {
    // Keyed first by the font's address, then by text, so equal strings in two fonts are shaped
    // apart.
    QHash<QString, Shaped>& known = shaped_[&font];
    const auto found = known.constFind(text);
    if (found != known.constEnd()) return *found;
    QTextLayout layout(text, font.font, &device_);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A single line with no width set, so the text is never broken.
    line.setLeadingIncluded(true);
    layout.endLayout();
    Shaped shaped;
    for (const QGlyphRun& run : layout.glyphRuns()) {
      ShapedPart part{run.rawFont(), run.glyphIndexes(), run.positions()};
      // The run's positions are measured from the line's top; taking off the ascent makes them
      // relative to the baseline, as PlacedText origins are.
      for (QPointF& p : part.positions) p.ry() -= line.ascent();
      shaped.push_back(std::move(part));
    }
    // Callers read the returned parts before shaping again, since a later insert may rehash the
    // table.
    return *known.insert(text, std::move(shaped));
  }

 private:
  const QPaintDevice& device_;
  std::unordered_map<const MeasuredFont*, QHash<QString, Shaped>> shaped_;
};

// The glyphs of a page gathered by font, to be drawn in one run each.
class PageGlyphs {
 public:
  // Finds the run with the same raw font by a linear search, else opens one; positions are moved
  // by the text's origin, so they end up in page coordinates.
  void add(const ShapedPart& part, QPointF origin) {
    Run* run = nullptr;
    for (Run& r : runs_)
      if (r.font == part.font) run = &r;
    if (!run) run = &runs_.emplace_back(Run{part.font, {}, {}});
    run->glyphs.append(part.glyphs);
    for (const QPointF& p : part.positions) run->positions.append(p + origin);
  }
  void draw(QPainter& painter) {
    for (const Run& r : runs_) {
      QGlyphRun run;
      run.setRawFont(r.font);
      run.setGlyphIndexes(r.glyphs);
      run.setPositions(r.positions);
      // The positions are already in page coordinates, so each run is drawn at the origin.
      painter.drawGlyphRun(QPointF(0, 0), run);
    }
    // Emptied after drawing, so the next page starts with no runs.
    runs_.clear();
  }

 private:
  struct Run {
    QRawFont font;
    QList<quint32> glyphs;
    QList<QPointF> positions;
  };
  std::vector<Run> runs_;
};

// Rectangles filled in their colours, one call for each run of one colour.
void drawRects(QPainter& painter, const std::vector<PlacedRect>& rects) {
  std::vector<QRectF> same;
  // Only neighbouring rectangles of one colour are grouped: colours A, A, B, A make three
  // drawRects calls.
  for (std::size_t k = 0; k < rects.size();) {
    const QColor color = rects[k].color;
    same.clear();
    for (; k < rects.size() && rects[k].color == color; ++k) same.push_back(rects[k].rect);
    painter.setBrush(color);
    painter.drawRects(same.data(), int(same.size()));
  }
}

}  // namespace

bool paintPages(const PageLayout& layout, QPagedPaintDevice& device) {
  QPainter painter(&device);
  if (!painter.isActive()) return false;
  Shaper shaper(device);
  PageGlyphs glyphs;
  for (std::size_t i = 0; i < layout.pages.size(); ++i) {
    // Every page but the first opens a new device page; a failure to open one stops the job.
    if (i > 0 && !device.newPage()) return false;
    const PageContent& page = layout.pages[i];
    // Set again for each page, so every page starts from the layout's scale alone.
    painter.setTransform(QTransform::fromScale(layout.scale, layout.scale));
    // No pen, so the rectangles are filled with no outline.
    painter.setPen(Qt::NoPen);
    drawRects(painter, page.fills);
    drawRects(painter, page.borders);
    for (const PlacedText& t : page.texts)
      for (const ShapedPart& part : shaper.shape(*t.font, t.text)) glyphs.add(part, t.origin);
    // The glyph runs take their colour from the pen.
    painter.setPen(ReportTextColor);
    glyphs.draw(painter);
    paintPageNumber(painter, device, int(i) + 1);
  }
  // Also false when ending the painter fails.
  return painter.end();
}

}  // namespace vordan::report
