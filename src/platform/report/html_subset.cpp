/*
 * Reads an HTML text into an HtmlSubset only when it keeps to one narrow, fixed shape, and answers
 * nothing at the first thing outside it. Tokenizer cuts the text into tags and unescaped text, one
 * token per call. Reader keeps the current token and walks a fixed outline over it: html, an
 * optional head of meta and title tags, then a body of paragraphs and tables, with breaks allowed
 * only between two tables. Each block reader starts with its opening tag as the current token and
 * ends with the token after its closing tag current, so the readers chain through advance. The
 * body's style gives the font that every paragraph and table starts from.
 */
#include "platform/report/html_subset.h"

#include <QStringView>
#include <utility>

namespace vordan::report {

namespace {

// One token of the HTML: a tag (opening or closing, its name in lower case, its attributes)
// or the text between tags, entities already replaced.
struct HtmlToken {
  // End is the default kind and what next() answers once the text is used up, so a caller can tell
  // the end of the file from an unreadable token (nothing).
  enum class Kind { Open, Close, Text, End } kind = Kind::End;
  QString name;
  // Attributes keep their order and any duplicates; a name written without "=" gets an empty
  // value, as nowrap does.
  std::vector<std::pair<QString, QString>> attributes;
  QString text;
};

// Only these four ASCII blanks count; any other space character stays in the text as written.
bool isSpace(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\t') ||
         c == QLatin1Char('\r');
}

// True for an empty string as well.
bool isBlankText(const QString& text) {
  for (const QChar c : text)
    if (!isSpace(c)) return false;
  return true;
}

// Reads html_ forward from at_, one token per call, with no lookahead and no going back.
class Tokenizer {
 public:
  explicit Tokenizer(QString html) : html_(std::move(html)) {}

  // The next token; nothing when the HTML is not of the plain kind read here.
  std::optional<HtmlToken> next() {
    HtmlToken t;
    // At the end, every further call answers an End token rather than nothing.
    if (at_ >= html_.size()) return t;
    if (html_.at(at_) != QLatin1Char('<')) {
      const qsizetype end = html_.indexOf(QLatin1Char('<'), at_);
      const qsizetype stop = end < 0 ? html_.size() : end;
      t.kind = HtmlToken::Kind::Text;
      if (!unescape(QStringView(html_).mid(at_, stop - at_), t.text)) return std::nullopt;
      at_ = stop;
      return t;
    }
    // A tag ends at the first '>' after its '<', so a value must write '>' as &gt;.
    const qsizetype end = html_.indexOf(QLatin1Char('>'), at_);
    if (end < 0) return std::nullopt;
    QStringView tag = QStringView(html_).mid(at_ + 1, end - at_ - 1);
    at_ = end + 1;
    t.kind = HtmlToken::Kind::Open;
    if (tag.startsWith(QLatin1Char('/'))) {
      t.kind = HtmlToken::Kind::Close;
      tag = tag.mid(1);
    }
    qsizetype i = 0;
    while (i < tag.size() && tag.at(i).isLetterOrNumber()) ++i;
    if (i == 0) return std::nullopt;  // a comment, a declaration
    t.name = tag.left(i).toString().toLower();
    while (true) {
      while (i < tag.size() && isSpace(tag.at(i))) ++i;
      if (i >= tag.size()) break;
      const qsizetype nameStart = i;
      while (i < tag.size() && !isSpace(tag.at(i)) && tag.at(i) != QLatin1Char('=')) ++i;
      QString name = tag.mid(nameStart, i - nameStart).toString().toLower();
      QString value;
      // A '/' standing as an attribute, as in <br /> or <br/>, is refused, so self-closing tags
      // are never read.
      if (name.isEmpty() || name == QLatin1String("/")) return std::nullopt;
      if (i < tag.size() && tag.at(i) == QLatin1Char('=')) {
        ++i;
        // Values must be in double quotes; an unquoted or single-quoted value is refused.
        if (i >= tag.size() || tag.at(i) != QLatin1Char('"')) return std::nullopt;
        const qsizetype close = tag.indexOf(QLatin1Char('"'), i + 1);
        if (close < 0) return std::nullopt;
        if (!unescape(tag.mid(i + 1, close - i - 1), value)) return std::nullopt;
        i = close + 1;
      }
      // A closing tag may carry no attributes; this is checked once the first one has been read.
      if (t.kind == HtmlToken::Kind::Close) return std::nullopt;
      t.attributes.emplace_back(std::move(name), std::move(value));
    }
    return t;
  }

 private:
  // The entities the templates' escaping writes.
  static bool unescape(QStringView in, QString& out) {
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
      const QChar c = in.at(i);
      if (c != QLatin1Char('&')) {
        out.append(c);
        continue;
      }
      // An '&' with no ';' after it, or any entity other than these, makes the whole token
      // unreadable. Example: "a &amp; b" gives "a & b", while "&nbsp;" fails.
      const qsizetype semicolon = in.indexOf(QLatin1Char(';'), i);
      if (semicolon < 0) return false;
      const QStringView entity = in.mid(i + 1, semicolon - i - 1);
      if (entity == u"amp")
        out.append(QLatin1Char('&'));
      else if (entity == u"lt")
        out.append(QLatin1Char('<'));
      else if (entity == u"gt")
        out.append(QLatin1Char('>'));
      else if (entity == u"quot")
        out.append(QLatin1Char('"'));
      else if (entity == u"apos" || entity == u"#39")
        out.append(QLatin1Char('\''));
      else
        return false;
      // The loop's increment then steps past the ';'.
      i = semicolon;
    }
    return true;
  }

  // The whole HTML, and at_ the index of the next character not yet read.
  QString html_;
  qsizetype at_ = 0;
};

// "font-size: 8pt" and, where `family` is given, "font-family: sans-serif".
bool readStyle(const QString& style, qreal& pointSize, QString* family) {
  // Every declaration must be one read here, or the whole style is refused; empty pieces, as after
  // a trailing ';', are skipped. Example: "font-size: 8pt; font-family: sans-serif;" sets 8 and
  // "sans-serif".
  for (const QString& declaration : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
    if (colon < 0) {
      if (isBlankText(declaration)) continue;
      return false;
    }
    const QString property = declaration.left(colon).trimmed();
    const QString value = declaration.mid(colon + 1).trimmed();
    // Only point sizes are read; px, em, or a size without a unit fail.
    if (property == QLatin1String("font-size") && value.endsWith(QLatin1String("pt"))) {
      bool ok = false;
      pointSize = value.chopped(2).toDouble(&ok);
      if (!ok || pointSize <= 0) return false;
    } else if (family && property == QLatin1String("font-family") && !value.isEmpty() &&
               !value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
               !value.contains(QLatin1Char('\''))) {
      *family = value;
    } else {
      return false;
    }
  }
  return true;
}

bool readAlignment(const QString& value, Alignment& alignment) {
  if (value == QLatin1String("left"))
    alignment = Alignment::Left;
  else if (value == QLatin1String("center"))
    alignment = Alignment::Center;
  else if (value == QLatin1String("right"))
    alignment = Alignment::Right;
  else
    return false;
  return true;
}

// False for text that is not a number and for a negative one; `number` is written in either case.
bool readNumber(const QString& value, qreal& number) {
  bool ok = false;
  number = value.toDouble(&ok);
  return ok && number >= 0;
}

class Reader {
 public:
  explicit Reader(const std::string& html) : tokens_(QString::fromStdString(html)) {}

  // Each check looks at the current token, and advance is called after each element so that the
  // next check sees the token that follows it.
  std::optional<HtmlSubset> read() {
    if (!advance()) return std::nullopt;
    skipBlank();
    if (!isOpen("html") || !advance()) return std::nullopt;
    skipBlank();
    if (isOpen("head")) {
      if (!advance() || !readHead()) return std::nullopt;
      skipBlank();
    }
    if (!isOpen("body")) return std::nullopt;
    qreal bodySize = 0;
    // The body takes only style attributes, and between them they must give both a family and a
    // positive size.
    for (const auto& [name, value] : token_.attributes) {
      if (name != QLatin1String("style") || !readStyle(value, bodySize, &subset_.family))
        return std::nullopt;
    }
    if (subset_.family.isEmpty() || bodySize <= 0) return std::nullopt;
    bodyStyle_.pointSize = bodySize;
    if (!advance() || !readBody()) return std::nullopt;
    if (!isClose("body") || !advance()) return std::nullopt;
    // Blank text before </body>, after it, and after </html> all counts as the blank after the
    // last item.
    blankAfterLast_ = skipBlank() || blankAfterLast_;
    if (!isClose("html") || !advance()) return std::nullopt;
    blankAfterLast_ = skipBlank() || blankAfterLast_;
    // Anything but blank text after </html> refuses the document.
    if (token_.kind != HtmlToken::Kind::End) return std::nullopt;
    // A blank after the last paragraph (up to the end of the file) goes into it, in the
    // document's own font, and counts in the height of its last line.
    if (blankAfterLast_ && !subset_.items.empty() &&
        subset_.items.back().kind == BodyItem::Kind::Paragraph) {
      TextStyle plain;
      plain.documentDefault = true;
      subset_.items.back().paragraph.runs.push_back({plain, QStringLiteral(" ")});
    }
    return std::move(subset_);
  }

 private:
  // When the tokenizer fails, token_ stays as it was, so every caller stops on false.
  bool advance() {
    std::optional<HtmlToken> t = tokens_.next();
    if (!t) return false;
    token_ = std::move(*t);
    return true;
  }
  bool isOpen(const char* name) const {
    return token_.kind == HtmlToken::Kind::Open && token_.name == QLatin1String(name);
  }
  bool isClose(const char* name) const {
    return token_.kind == HtmlToken::Kind::Close && token_.name == QLatin1String(name);
  }
  // Skips blank text; answers whether there was some.
  bool skipBlank() {
    bool skipped = false;
    while (token_.kind == HtmlToken::Kind::Text && isBlankText(token_.text)) {
      skipped = true;
      if (!advance()) {
        token_.kind = HtmlToken::Kind::End;
        return skipped;
      }
    }
    return skipped;
  }

  // Accepts only meta tags, with any attributes, and a title holding at most one text token; it
  // ends with the token after </head> current.
  bool readHead() {
    while (true) {
      skipBlank();
      if (isClose("head")) return advance();
      if (isOpen("meta")) {
        if (!advance()) return false;
      } else if (isOpen("title")) {
        if (!advance()) return false;
        if (token_.kind == HtmlToken::Kind::Text && !advance()) return false;
        if (!isClose("title") || !advance()) return false;
      } else {
        return false;
      }
    }
  }

  bool readBody() {
    while (true) {
      const bool blank = skipBlank();
      if (isClose("body")) {
        blankAfterLast_ = blank;
        break;
      }
      if (isOpen("p")) {
        if (!readParagraph()) return false;
      } else if (isOpen("table")) {
        // Two tables in a row need breaks between them.
        if (!subset_.items.empty() && subset_.items.back().kind == BodyItem::Kind::Table)
          return false;
        if (!readTable()) return false;
      } else if (isOpen("br")) {
        // Breaks between two tables, as the templates space them; elsewhere Qt gives them
        // heights of its own, not modelled here.
        if (subset_.items.empty()) return false;
        if (subset_.items.back().kind == BodyItem::Kind::Paragraph) return false;
        // The first break after a table opens a Breaks item, and the increment below counts it;
        // further breaks add to that same item.
        if (subset_.items.back().kind == BodyItem::Kind::Table)
          subset_.items.push_back({BodyItem::Kind::Breaks, {}, {}, 0});
        ++subset_.items.back().breaks;
        if (!advance()) return false;
      } else {
        return false;
      }
    }
    // Breaks must lead to a table, so a Breaks item at the end or before a paragraph refuses the
    // document. Example: table, br, br, table reads as Table, Breaks of 2, Table.
    for (std::size_t i = 0; i < subset_.items.size(); ++i)
      if (subset_.items[i].kind == BodyItem::Kind::Breaks &&
          (i + 1 == subset_.items.size() ||
           subset_.items[i + 1].kind != BodyItem::Kind::Table))
        return false;
    return true;
  }

  bool readParagraph() {
    BodyItem item;
    item.kind = BodyItem::Kind::Paragraph;
    // A paragraph starts in the body's font; its own style may change only the point size.
    TextStyle style = bodyStyle_;
    for (const auto& [name, value] : token_.attributes) {
      if (name == QLatin1String("align")) {
        if (!readAlignment(value, item.paragraph.alignment)) return false;
      } else if (name == QLatin1String("style")) {
        if (!readStyle(value, style.pointSize, nullptr)) return false;
      } else {
        return false;
      }
    }
    item.paragraph.style = style;
    if (!advance() || !readInline(item.paragraph, style, "p")) return false;
    // An empty paragraph before a table is hidden by Qt in the table's border: not here.
    if (item.paragraph.runs.empty()) return false;
    subset_.items.push_back(std::move(item));
    return advance();
  }

  // Text, bold and breaks up to the closing tag `end`, which is left as the current token.
  bool readInline(Paragraph& paragraph, TextStyle style, const char* end) {
    int bold = 0;
    bool afterSpace = true;  // at the start of a block, and after a break: blanks dropped
    // Consecutive text in the same style joins one run, and a change of bold starts a new one.
    const auto append = [&](const QString& text) {
      TextStyle s = style;
      s.bold = style.bold || bold > 0;
      if (paragraph.runs.empty() || !(paragraph.runs.back().style == s))
        paragraph.runs.push_back({s, QString()});
      paragraph.runs.back().text.append(text);
    };
    while (true) {
      if (token_.kind == HtmlToken::Kind::Text) {
        QString text;
        // Each stretch of blanks becomes one space, even across tokens, because afterSpace carries
        // over. Example: "  Hello \n <b>world</b>" gives "Hello " plain and "world" bold; the
        // trailing space is kept.
        for (const QChar c : token_.text) {
          if (isSpace(c)) {
            if (!afterSpace) text.append(QLatin1Char(' '));
            afterSpace = true;
          } else {
            text.append(c);
            afterSpace = false;
          }
        }
        if (!text.isEmpty()) append(text);
      } else if (isOpen("b") && token_.attributes.empty()) {
        ++bold;
      } else if (isClose("b") && bold > 0) {
        --bold;
      } else if (isOpen("br") && token_.attributes.empty()) {
        // A break becomes a Unicode line separator inside the run, not a block of its own.
        append(QString(QChar::LineSeparator));
        afterSpace = true;
      } else if (isClose(end)) {
        // An unclosed <b> refuses the block; a stray </b> falls through to the last branch and
        // refuses it too.
        return bold == 0;
      } else {
        return false;
      }
      if (!advance()) return false;
    }
  }

  bool readTable() {
    BodyItem item;
    item.kind = BodyItem::Kind::Table;
    TableBox& table = item.table;
    TextStyle style = bodyStyle_;
    bool spacing = false;
    bool padding = false;
    // Each attribute must have a known name and a valid value, or the table is refused. Example: a
    // border that is not a number falls through to the last branch.
    for (const auto& [name, value] : token_.attributes) {
      qreal number = 0;
      if (name == QLatin1String("border") && readNumber(value, number)) {
        table.spec.border = number;
      } else if (name == QLatin1String("cellspacing") && readNumber(value, number)) {
        table.spec.cellSpacing = number;
        spacing = true;
      } else if (name == QLatin1String("cellpadding") && readNumber(value, number)) {
        table.spec.cellPadding = number;
        padding = true;
      } else if (name == QLatin1String("width")) {
        // A share of the page; a width in pixels is left to the text document.
        if (!value.endsWith(QLatin1Char('%')) || !readNumber(value.chopped(1), number))
          return false;
        table.spec.widthType = TableSpec::Width::Percentage;
        table.spec.width = number;
      } else if (name == QLatin1String("style")) {
        if (!readStyle(value, style.pointSize, nullptr)) return false;
      } else {
        return false;
      }
    }
    // Without a border the table has none; the spacing and padding are always given.
    if (!spacing || !padding) return false;
    if (!advance()) return false;
    skipBlank();
    // Rows inside thead count as header rows; thead is optional, and tbody is not accepted.
    if (isOpen("thead")) {
      if (!token_.attributes.empty() || !advance()) return false;
      while (true) {
        skipBlank();
        if (isClose("thead")) break;
        if (!readRow(table, style)) return false;
        ++table.headerRows;
      }
      if (!advance()) return false;
    }
    while (true) {
      skipBlank();
      if (isClose("table")) break;
      if (!readRow(table, style)) return false;
    }
    if (table.rows == 0 || table.spec.columns == 0) return false;
    // Every row as wide as the table: Qt fills short rows with cells of its own.
    std::vector<int> widths(static_cast<std::size_t>(table.rows), 0);
    // Each row's spans must add up to the widest row. Example: with three columns, a row with a
    // cell spanning 2 plus one plain cell gives 3 and passes; a row with one plain cell gives 1
    // and refuses the table.
    for (const CellBox& cell : table.cells) widths[static_cast<std::size_t>(cell.row)] += cell.span;
    for (const int w : widths)
      if (w != table.spec.columns) return false;
    // Qt repeats at most all rows but one as the header of each page.
    if (table.headerRows >= table.rows) return false;
    subset_.items.push_back(std::move(item));
    return advance();
  }

  // Reads one tr of th or td cells into `table`, placing each cell at row table.rows and at the
  // sum of the spans before it.
  bool readRow(TableBox& table, const TextStyle& style) {
    if (!isOpen("tr") || !token_.attributes.empty() || !advance()) return false;
    int column = 0;
    while (true) {
      skipBlank();
      if (isClose("tr")) break;
      const bool header = isOpen("th");
      if (!header && !isOpen("td")) return false;
      CellBox cell;
      cell.row = table.rows;
      cell.column = column;
      TextStyle cellStyle = style;
      // th cells are bold and centred by default, td cells not bold and left-aligned; only an
      // align attribute changes the alignment.
      cellStyle.bold = header;
      cell.text.alignment = header ? Alignment::Center : Alignment::Left;
      for (const auto& [name, value] : token_.attributes) {
        qreal number = 0;
        // colspan must be a whole number of at least 1, so "2.5" or "0" refuses the row.
        if (name == QLatin1String("colspan") && readNumber(value, number) && number >= 1 &&
            number == int(number)) {
          cell.span = int(number);
        } else if (name == QLatin1String("align")) {
          if (!readAlignment(value, cell.text.alignment)) return false;
        } else if (name == QLatin1String("nowrap") && value.isEmpty()) {
          cell.text.noWrap = true;
        } else if (name == QLatin1String("bgcolor") && value.startsWith(QLatin1Char('#')) &&
                   value.size() == 7 && QColor::isValidColorName(value)) {
          // A background is taken only in the #rrggbb form, seven characters in all.
          cell.background = QColor(value);
        } else {
          return false;
        }
      }
      cell.text.style = cellStyle;
      // The cell must close with the same tag it opened with, so <td> ended by </th> is refused.
      if (!advance() || !readInline(cell.text, cellStyle, header ? "th" : "td")) return false;
      column += cell.span;
      table.cells.push_back(std::move(cell));
      if (!advance()) return false;
    }
    // columns grows to the widest row; rows narrower than it are refused later in readTable.
    table.spec.columns = std::max(table.spec.columns, column);
    ++table.rows;
    return advance();
  }

  Tokenizer tokens_;
  // The current token, which every isOpen, isClose and read method looks at.
  HtmlToken token_;
  HtmlSubset subset_;
  // The body's font, the starting style of every paragraph and table.
  TextStyle bodyStyle_;
  bool blankAfterLast_ = false;  // blank text after the body's last item
};

}  // namespace

// Answers nothing for any HTML outside the shape read here; a fresh Reader is made for each call.
std::optional<HtmlSubset> readHtmlSubset(const std::string& html) { return Reader(html).read(); }

}  // namespace vordan::report
