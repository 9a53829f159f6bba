#pragma once
// The widths of a report's words, shared by both layouts of a report (the Qt text document
// and our own): both fit their tables' columns on the same measures. Qt header: include
// from this folder's .cpp files only.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <memory>
#include <vector>

class QPaintDevice;

namespace vordan::report {

// How many device units a length of the HTML (pixels of the screen) takes on `device`: the
// factor Qt's text layout scales its lengths by.
qreal htmlToDevice(const QPaintDevice& device);

// A blank that separates words on a line (a line separator is not one).
inline bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// How wide a piece of text is: its longest piece that may not break (a word, or the whole
// line of a "nowrap" cell) and its longest line.
struct Widths {
  qreal least = 0;
  qreal most = 0;
};

// A font of the report on the device, and the widths of the words already met in it.
struct MeasuredFont {
  QFont font;
  QFontMetricsF metrics;
  QHash<QString, qreal> advances;
  QRawFont own;  // the font itself, without the fonts that stand in for it
  qreal advance(const QString& word);
  // Whether the font itself has every character of `text` (blanks and line separators
  // aside): Qt draws any other in a font that stands in, whose ascent and descent then
  // set the height of the line.
  bool covers(const QString& text);
};

// A stretch of a line's text in one font.
struct FontText {
  MeasuredFont* font;
  QString text;
};

// The widths of words in the fonts of one report. A statement has a handful of fonts and
// the same words (dates, types, descriptions) on most of its rows: each font's metrics are
// made once and each word is shaped once per font.
class Measurer {
 public:
  Measurer(QFont base, QPaintDevice* device);

  // The font of a piece of text (as its format gives it) resolved against the report's.
  MeasuredFont& fontOf(const QFont& textFont);

  // The widths of a paragraph made of `pieces`, lines broken at its line separators.
  Widths paragraph(const std::vector<FontText>& pieces, bool noWrap);

  QPaintDevice* device() const { return device_; }

 private:
  QFont base_;
  QPaintDevice* device_;
  std::vector<std::unique_ptr<MeasuredFont>> fonts_;
};

}  // namespace vordan::report
