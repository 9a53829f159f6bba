/*
 * Breaks a paragraph's runs into lines the way Qt's text layout does. The runs' texts are joined
 * into one string, with each run's end offset and font kept beside it. Unicode line-break
 * boundaries cut the string into segments: a word, the blanks after it and perhaps a line
 * separator. A segment's width decides whether it opens a new line, then LineBuilder appends it,
 * merging pieces in the same font and tracking the tallest metrics. alignedStart then places a
 * finished line inside its width.
 */
#include "platform/report/paragraph_lines.h"

#include <QTextBoundaryFinder>
#include <QtMath>
#include <algorithm>

namespace vordan::report {

namespace {

// The line being filled.
class LineBuilder {
 public:
  void addPart(MeasuredFont& font, const QString& text, qreal width) {
    // A segment in the same font as the piece before it extends that piece, so a line keeps one
    // piece per change of font.
    if (!pieces_.empty() && pieces_.back().font == &font) {
      pieces_.back().text += text;
    } else {
      pieces_.push_back({&font, text, x_});
    }
    x_ += width;
    // An empty text moves x but leaves the line's metrics alone.
    if (!text.isEmpty()) {
      ascent_ = std::max(ascent_, font.metrics.ascent());
      descent_ = std::max(descent_, font.metrics.descent());
      leading_ = std::max(leading_, font.metrics.leading());
      measured_ = true;
    }
  }
  // The line's height: its fonts', or those of the paragraph's empty lines.
  TextLine finish(qreal textWidth, MeasuredFont& emptyFont) {
    TextLine line;
    line.pieces = std::move(pieces_);
    line.textWidth = textWidth;
    if (!measured_) {
      ascent_ = emptyFont.metrics.ascent();
      descent_ = emptyFont.metrics.descent();
      leading_ = emptyFont.metrics.leading();
    }
    line.ascent = ascent_;
    // Rounded up to whole units: ascent 9.6, descent 2.5, leading 0 give ceil(12.1) = 13; a
    // negative leading counts as 0.
    line.height = qCeil(ascent_ + descent_ + std::max<qreal>(leading_, 0));
    *this = LineBuilder();
    return line;
  }

 private:
  std::vector<LinePiece> pieces_;
  qreal x_ = 0;
  qreal ascent_ = 0;
  qreal descent_ = 0;
  qreal leading_ = 0;
  bool measured_ = false;
};

}  // namespace

std::optional<std::vector<TextLine>> breakLines(const Paragraph& paragraph, qreal width,
                                                const FontOfStyle& fontOf) {
  QString text;
  std::vector<qsizetype> runEnds;
  std::vector<MeasuredFont*> runFonts;
  for (const TextRun& run : paragraph.runs) {
    text += run.text;
    // Cumulative ends: runs "ab" and "cde" give 2 and 5.
    runEnds.push_back(text.size());
    runFonts.push_back(&fontOf(run.style));
  }
  MeasuredFont& emptyFont = fontOf(paragraph.style);

  std::vector<TextLine> lines;
  LineBuilder line;
  qreal textWidth = 0;
  qreal pending = 0;  // the blanks after the line's last word
  bool lineEmpty = true;
  bool endsAtSeparator = false;

  // Adds [from, to) of the text, split where its runs change font; answers its width.
  std::size_t run = 0;
  const auto widthOf = [&](qsizetype from, qsizetype to, bool add) {
    qreal total = 0;
    // Starts from the run of the segment's start, which the main loop moves forward, so the search
    // never goes back.
    std::size_t r = run;
    while (from < to) {
      while (runEnds[r] <= from) ++r;
      const qsizetype end = std::min(to, runEnds[r]);
      const QString part = text.mid(from, end - from);
      MeasuredFont& font = *runFonts[r];
      qreal w = 0;
      qsizetype blanks = 0;
      while (blanks < part.size() && isBlank(part.at(part.size() - 1 - blanks))) ++blanks;
      // A part made only of blanks is measured as that many spaces: three blanks are three space
      // advances.
      if (blanks == part.size())
        w = font.advance(QStringLiteral(" ")) * blanks;
      else
        w = font.advance(part);
      if (add) line.addPart(font, part, w);
      total += w;
      from = end;
    }
    return total;
  };

  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = breaks.toNextBoundary();
    // A finder past its last boundary reports an invalid position; the segment then runs to the
    // text's end.
    if (end <= start || end > text.size()) end = text.size();
    // A line separator always ends its line.
    const qsizetype separatorAt = text.indexOf(QChar::LineSeparator, start);
    if (separatorAt >= 0 && separatorAt < end) {
      end = separatorAt + 1;
      // The finder restarts after the separator, so the next segment begins there.
      breaks.setPosition(end);
    }
    // The segment: a word, the blanks after it, perhaps a line separator closing it.
    qsizetype wordEnd = end;
    const bool separator = text.at(end - 1) == QChar::LineSeparator;
    if (separator) --wordEnd;
    qsizetype blankStart = wordEnd;
    while (blankStart > start && isBlank(text.at(blankStart - 1))) --blankStart;
    while (run < runEnds.size() && runEnds[run] <= start) ++run;
    const qreal word = widthOf(start, blankStart, false);
    const qreal blanks = widthOf(blankStart, wordEnd, false);
    // A line breaks only when it already holds something and the blanks before this word plus the
    // word overflow: at width 100, with textWidth 60, pending blanks 4 and a word of 40, 104 > 100
    // opens a new line.
    if (!paragraph.noWrap && !lineEmpty && textWidth + pending + word > width) {
      lines.push_back(line.finish(textWidth, emptyFont));
      textWidth = 0;
      pending = 0;
      lineEmpty = true;
    }
    if (!paragraph.noWrap && word > width) return std::nullopt;
    // The whole segment, trailing blanks included, goes into the line's pieces even though
    // textWidth leaves them out.
    widthOf(start, wordEnd, true);
    if (blankStart > start) {
      // A word takes in the blanks pending before it; its own trailing blanks become pending.
      textWidth += pending + word;
      pending = blanks;
    } else {
      pending += blanks;
    }
    // A line that so far has only blanks still counts as holding something.
    lineEmpty = lineEmpty && wordEnd == start;
    if (separator) {
      lines.push_back(line.finish(textWidth, emptyFont));
      textWidth = 0;
      pending = 0;
      lineEmpty = true;
    }
    endsAtSeparator = separator;
    start = end;
  }
  // The final line is kept when it has content, when the text ends in a separator (an empty line
  // after it), or when there is no line at all, so an empty paragraph still gets one line of its
  // style's height.
  if (!lineEmpty || endsAtSeparator || lines.empty()) lines.push_back(line.finish(textWidth, emptyFont));
  return lines;
}

qreal alignedStart(const TextLine& line, qreal width, Alignment alignment) {
  switch (alignment) {
    case Alignment::Right:
      // The trailing blanks are outside textWidth, so they never push the text leftward: width 100
      // and textWidth 60 give 40 for right alignment and 20 for centre.
      return width - line.textWidth;
    case Alignment::Center:
      return (width - line.textWidth) / 2;
    case Alignment::Left:
      break;
  }
  return 0;
}

}  // namespace vordan::report
