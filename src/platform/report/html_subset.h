#pragma once
// The HTML our report templates write, read into a small model of boxes: paragraphs, lines
// of breaks between tables, and tables of text cells. Anything else (a picture, a heading, a
// column of given width, a table inside a table, an unknown attribute or style) is not read:
// such a report is laid out by Qt's text document instead. Qt header: include from this
// folder's .cpp files only.
#include <QColor>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/column_fit.h"

namespace vordan::report {

// The look of a stretch of text: the report's font at a size, plain or bold; or, for the
// blanks the document itself adds, the document's default font.
struct TextStyle {
  bool documentDefault = false;
  qreal pointSize = 0;
  bool bold = false;
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  TextStyle style;
  QString text;  // line breaks as QChar::LineSeparator
};

enum class Alignment { Left, Center, Right };

struct Paragraph {
  std::vector<TextRun> runs;
  TextStyle style;  // of its empty lines
  Alignment alignment = Alignment::Left;
  bool noWrap = false;
};

struct CellBox {
  int row = 0;
  int column = 0;
  int span = 1;
  Paragraph text;
  std::optional<QColor> background;
};

struct TableBox {
  TableSpec spec;
  int rows = 0;
  int headerRows = 0;
  std::vector<CellBox> cells;  // row by row
};

// A body's item: a paragraph (<p>), a table, or breaks (<br>) between them.
struct BodyItem {
  enum class Kind { Paragraph, Table, Breaks } kind = Kind::Paragraph;
  Paragraph paragraph;  // for Paragraph
  TableBox table;       // for Table
  int breaks = 0;       // for Breaks
};

struct HtmlSubset {
  QString family;
  std::vector<BodyItem> items;
};

// The report's HTML as boxes, or nothing when it holds what the model does not know.
std::optional<HtmlSubset> readHtmlSubset(const std::string& html);

}  // namespace vordan::report
