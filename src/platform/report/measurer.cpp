/*
 * Measures report text in device units and caches every measurement. Measurer keeps one
 * MeasuredFont per distinct resolved font, each holding its metrics and the advance of every word
 * already met in it. Measurer::paragraph cuts text at blanks and line separators, sums word
 * advances into words and lines, and reports the longest unbreakable piece and the longest line.
 */
#include "platform/report/measurer.h"

#include <QPaintDevice>

#include <algorithm>
#include <utility>

// The resolution the layout takes lengths in (pixels of the screen), exported by Qt Gui.
Q_GUI_EXPORT int qt_defaultDpiX();

namespace vordan::report {

// For example, a printer at 1200 logical dpi against a default of 96 gives 12.5.
qreal htmlToDevice(const QPaintDevice& device) {
  return qreal(device.logicalDpiX()) / qt_defaultDpiX();
}

// The first call for a word shapes it with the metrics; later calls read the cache.
qreal MeasuredFont::advance(const QString& word) {
  const auto known = advances.constFind(word);
  if (known != advances.constEnd()) return *known;
  const qreal width = metrics.horizontalAdvance(word);
  advances.insert(word, width);
  return width;
}

bool MeasuredFont::covers(const QString& text) {
  // The raw font is made on the first call only.
  if (!own.isValid()) own = QRawFont::fromFont(font);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (isBlank(c) || c == QChar::LineSeparator) continue;
    char32_t code = c.unicode();
    // A surrogate pair is read as one code point, and its low half is skipped.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
      code = QChar::surrogateToUcs4(c, text.at(++i));
    if (!own.supportsCharacter(code)) return false;
  }
  return true;
}

Measurer::Measurer(QFont base, QPaintDevice* device) : base_(std::move(base)), device_(device) {}

// Fonts match after resolving against the base, so equal formats share one entry; unique_ptr keeps
// returned references valid as the vector grows.
MeasuredFont& Measurer::fontOf(const QFont& textFont) {
  const QFont font = textFont.resolve(base_);
  for (const std::unique_ptr<MeasuredFont>& f : fonts_)
    if (f->font == font) return *f;
  fonts_.push_back(
      std::make_unique<MeasuredFont>(MeasuredFont{font, QFontMetricsF(font, device_), {}, {}}));
  return *fonts_.back();
}

Widths Measurer::paragraph(const std::vector<FontText>& pieces, bool noWrap) {
  Widths w;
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
  for (const FontText& piece : pieces) {
    MeasuredFont& font = *piece.font;
    const QString& text = piece.text;
    qsizetype start = 0;
    // Running `i` up to size() measures the last word like the others.
    for (qsizetype i = 0; i <= text.size(); ++i) {
      const bool end = i == text.size();
      const QChar c = end ? QChar() : text.at(i);
      if (!end && !isBlank(c) && c != QChar::LineSeparator) continue;
      const qreal part = font.advance(text.mid(start, i - start));
      word += part;
      line += part;
      if (!end) {
        endWord();
        if (c == QChar::LineSeparator) {
          endLine();
        } else {
          // A blank widens the line but starts a new word, so it never counts in `least`.
          line += font.metrics.horizontalAdvance(c);
        }
      }
      start = i + 1;
    }
  }
  // Closes the last word and line, which have no separator after them.
  endWord();
  endLine();
  return w;
}

}  // namespace vordan::report
