#pragma once
// A paragraph's text broken into lines as Qt's text layout breaks it: at the places the
// Unicode line-breaking rules allow, a line taking words while they fit (the blanks at its
// end not counted), a new line after each line separator. Qt header: include from this
// folder's .cpp files only.
#include <functional>
#include <optional>
#include <vector>

#include "platform/report/html_subset.h"
#include "platform/report/measurer.h"

namespace vordan::report {

// A stretch of a line in one font, `x` from the line's start.
struct LinePiece {
  MeasuredFont* font = nullptr;
  QString text;
  qreal x = 0;
};

struct TextLine {
  std::vector<LinePiece> pieces;
  qreal textWidth = 0;  // without the blanks at its end
  qreal ascent = 0;
  qreal height = 0;  // whole device units, as Qt advances its lines
};

using FontOfStyle = std::function<MeasuredFont&(const TextStyle&)>;

// The lines of `paragraph` in `width` (a "nowrap" paragraph breaks only at its line
// separators); nothing when a word is wider than `width` (Qt would break it inside).
std::optional<std::vector<TextLine>> breakLines(const Paragraph& paragraph, qreal width,
                                                const FontOfStyle& fontOf);

// Where a line's text starts in `width` by the paragraph's alignment.
qreal alignedStart(const TextLine& line, qreal width, Alignment alignment);

}  // namespace vordan::report
