/*
 * Turns criteria text into a tree of nodes and tests rows against it. The Lexer cuts the text into
 * tokens, and the Parser reads them by recursive descent into the flat `nodes_` vector. Each node
 * is appended after its children and is referred to by its index, and `root_` is the index of the
 * last one built. Field names are turned into numbers once, by the resolver, during parsing, and
 * text literals are case-folded there too. For each row, `matches` walks the tree from `root_` and
 * reads only the fields a comparison needs, through the reader callback.
 */
#include "platform/db/criteria.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/db/errors.h"
#include "platform/db/iso_date.h"
#include "platform/db/sql_names.h"
#include "platform/db/text_match.h"
#include "platform/text/convert.h"

namespace vordan::db::detail {

namespace {

using Op = Criteria::Op;
using Node = Criteria::Node;

enum class TokenKind { End, LeftParen, RightParen, Operator, String, Number, DateLiteral, Word };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;
};

DbError syntaxError(std::string_view criteria) {
  return makeError(errors::InvalidArgument, {}, "Criterio non valido: " + std::string(criteria));
}

// Characters that end a word or a number. '-', '+', '.', '[' and ']' are word characters, so a
// token like "-3.5e2" or "Table.[Col]" stays whole.
bool isWordChar(char c) {
  return !(c == ' ' || c == '\t' || c == '(' || c == ')' || c == '=' || c == '<' || c == '>' ||
           c == '!' || c == '\'' || c == '"' || c == '#' || c == '\r' || c == '\n');
}

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  Token next() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    // A default Token has kind End, which tells the parser the text is used up.
    if (pos_ >= text_.size()) return {};
    const char c = text_[pos_];
    if (c == '(') return ++pos_, Token{TokenKind::LeftParen, "("};
    if (c == ')') return ++pos_, Token{TokenKind::RightParen, ")"};
    if (c == '=' || c == '<' || c == '>' || c == '!') return readOperator();
    if (c == '\'' || c == '"') return readQuoted(c);
    if (c == '#') return readDate();
    // A sign or a dot also starts a number, so "-abc" becomes a Number token here and is refused
    // later by parseNumber.
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') return readNumber();
    return readWord();
  }

 private:
  Token readOperator() {
    // Takes one more character only for "=", or for '>' after '<'. So "<=", ">=", "!=", "==" and
    // "<>" are read as one operator, and parseOperator rejects "==". A lone '!' is an error at
    // once.
    std::string op(1, text_[pos_++]);
    if (pos_ < text_.size() && (text_[pos_] == '=' || (op == "<" && text_[pos_] == '>')))
      op += text_[pos_++];
    if (op == "!") throw syntaxError(text_);
    return {TokenKind::Operator, op};
  }

  Token readQuoted(char quote) {
    std::string value;
    ++pos_;
    for (;;) {
      if (pos_ >= text_.size()) throw syntaxError(text_);
      const char c = text_[pos_++];
      if (c == quote) {
        // A doubled quote inside a quoted value stands for one quote character: 'O''Brien' reads
        // as O'Brien. Text that runs out before the closing quote raises a syntax error.
        if (pos_ < text_.size() && text_[pos_] == quote) {
          value += quote;
          ++pos_;
          continue;
        }
        return {TokenKind::String, value};
      }
      value += c;
    }
  }

  Token readDate() {
    const auto close = text_.find('#', pos_ + 1);
    if (close == std::string_view::npos) throw syntaxError(text_);
    // Keeps the raw text between the two '#' marks. Its form is only checked in parseValue.
    Token token{TokenKind::DateLiteral, std::string(text_.substr(pos_ + 1, close - pos_ - 1))};
    pos_ = close + 1;
    return token;
  }

  Token readNumber() {
    const std::size_t start = pos_;
    ++pos_;
    while (pos_ < text_.size() && isWordChar(text_[pos_])) ++pos_;
    return {TokenKind::Number, std::string(text_.substr(start, pos_ - start))};
  }

  // A name, a keyword, or a qualified name of [bracketed] and plain parts.
  Token readWord() {
    std::string word;
    while (pos_ < text_.size()) {
      if (text_[pos_] == '[') {
        const auto close = text_.find(']', pos_);
        if (close == std::string_view::npos) throw syntaxError(text_);
        // The brackets are dropped and the dots outside them are kept, so "[Order Details].Qty"
        // reaches the resolver as "Order Details.Qty".
        word.append(text_.substr(pos_ + 1, close - pos_ - 1));
        pos_ = close + 1;
      } else if (isWordChar(text_[pos_])) {
        word += text_[pos_++];
      } else {
        break;
      }
    }
    if (word.empty()) throw syntaxError(text_);
    return {TokenKind::Word, word};
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

std::optional<double> parseNumber(std::string_view text) {
  text = trimmed(text);
  if (text.empty()) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double value = text::strtodC(copy.c_str(), &end);
  // The whole trimmed text must be consumed, so "12abc" is refused while " 1e3 " gives 1000.
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  // Refuses any text containing x, n or i. This keeps out the hex, nan and inf forms that strtod
  // would otherwise accept.
  for (char c : copy)
    if (c == 'x' || c == 'X' || c == 'n' || c == 'N' || c == 'i' || c == 'I') return std::nullopt;
  return value;
}

// #mm/dd/yyyy[ hh:mm[:ss]]# as Jet wrote dates in SQL, or #yyyy-mm-dd[ hh:mm[:ss]]#.
std::optional<Date> parseDateLiteral(std::string_view text) {
  text = trimmed(text);
  // A '-' anywhere picks the ISO form. Otherwise the slashed form is assumed.
  if (text.find('-') != std::string_view::npos) return fromIsoText(text);
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  const std::string copy(text);
  const int read = std::sscanf(copy.c_str(), "%d/%d/%d %d:%d:%d", &month, &day, &year, &hour,
                               &minute, &second);
  // sscanf returns how many fields it filled. 3 means a date alone, 5 adds hh:mm and 6 adds
  // seconds, while 4 (an hour without minutes) is refused. Unread fields keep 0, so a date alone
  // becomes midnight.
  if (read != 3 && read != 5 && read != 6) return std::nullopt;
  char iso[40];
  std::snprintf(iso, sizeof iso, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                second);
  return fromIsoText(iso);
}

class Parser {
 public:
  Parser(std::string_view text, const Criteria::FieldResolver& resolve, std::vector<Node>& nodes)
      : text_(text), lexer_(text), resolve_(resolve), nodes_(nodes) {
    // Reads the first token so that current_ always holds the token not yet consumed.
    advance();
  }

  int parseAll() {
    const int root = parseOr();
    // Tokens left after a complete expression, as in "A = 1 B", are a syntax error.
    if (current_.kind != TokenKind::End) throw syntaxError(text_);
    return root;
  }

 private:
  void advance() { current_ = lexer_.next(); }

  bool atKeyword(std::string_view keyword) const {
    return current_.kind == TokenKind::Word && iequals(current_.text, keyword);
  }

  int join(Node::Kind kind, int left, int right) {
    Node node;
    node.kind = kind;
    node.left = left;
    node.right = right;
    nodes_.push_back(std::move(node));
    // The combining node goes in after both children, so every index it holds is lower than its
    // own.
    return static_cast<int>(nodes_.size() - 1);
  }

  // OR binds loosest and each level folds from the left. "A=1 OR B=2 AND C=3" builds Or(A=1,
  // And(B=2, C=3)).
  int parseOr() {
    int left = parseAnd();
    while (atKeyword("OR")) {
      advance();
      left = join(Node::Kind::Or, left, parseAnd());
    }
    return left;
  }

  int parseAnd() {
    int left = parsePrimary();
    while (atKeyword("AND")) {
      advance();
      left = join(Node::Kind::And, left, parsePrimary());
    }
    return left;
  }

  int parsePrimary() {
    if (current_.kind == TokenKind::LeftParen) {
      advance();
      const int inner = parseOr();
      if (current_.kind != TokenKind::RightParen) throw syntaxError(text_);
      advance();
      return inner;
    }
    return parseComparison();
  }

  int parseComparison() {
    if (current_.kind != TokenKind::Word) throw syntaxError(text_);
    Node node;
    // The resolver is called while parsing, so an unknown field fails the whole parse, before any
    // row is read.
    node.field = resolve_(current_.text);
    advance();
    if (atKeyword("IS")) {
      advance();
      node.op = Op::IsNull;
      if (atKeyword("NOT")) {
        node.op = Op::IsNotNull;
        advance();
      }
      if (!atKeyword("NULL")) throw syntaxError(text_);
      advance();
    } else {
      node.op = parseOperator();
      node.literal = parseValue();
      // LIKE needs a text pattern. That pattern, or any other text literal, is folded once here
      // rather than once per row.
      if (node.op == Op::Like) {
        if (!node.literal.isString()) throw syntaxError(text_);
        node.folded = foldCase(node.literal.asString());
      } else if (node.literal.isString()) {
        node.folded = foldCase(node.literal.asString());
      }
    }
    nodes_.push_back(std::move(node));
    return static_cast<int>(nodes_.size() - 1);
  }

  Op parseOperator() {
    if (atKeyword("LIKE")) {
      advance();
      return Op::Like;
    }
    if (current_.kind != TokenKind::Operator) throw syntaxError(text_);
    const std::string op = current_.text;
    advance();
    if (op == "=") return Op::Equal;
    if (op == "<>" || op == "!=") return Op::NotEqual;
    if (op == "<") return Op::Less;
    if (op == ">") return Op::Greater;
    if (op == "<=") return Op::LessEqual;
    if (op == ">=") return Op::GreaterEqual;
    throw syntaxError(text_);
  }

  Variant parseValue() {
    const Token token = current_;
    advance();
    switch (token.kind) {
      case TokenKind::String: return Variant(token.text);
      case TokenKind::Number:
        if (const auto number = parseNumber(token.text)) return Variant(*number);
        break;
      case TokenKind::DateLiteral:
        if (const auto date = parseDateLiteral(token.text)) return Variant(*date);
        break;
      case TokenKind::Word:
        if (iequals(token.text, "NULL")) return Variant(Null{});
        // TRUE is stored as -1 and FALSE as 0, the same numbers numberOf gives a Bool field. This
        // lets TRUE compare equal to a true field.
        if (iequals(token.text, "TRUE")) return Variant(-1.0);
        if (iequals(token.text, "FALSE")) return Variant(0.0);
        break;
      default: break;
    }
    throw syntaxError(text_);
  }

  std::string_view text_;
  Lexer lexer_;
  const Criteria::FieldResolver& resolve_;
  std::vector<Node>& nodes_;
  Token current_;
};

std::optional<double> numberOf(const Variant& v) {
  if (v.isInteger()) return static_cast<double>(v.asInteger());
  if (v.isDouble()) return v.asDouble();
  if (v.isBool()) return v.asBool() ? -1.0 : 0.0;
  // Text that reads wholly as a number counts as one, so a text field "12" equals the literal 12.
  if (v.isString()) return parseNumber(v.asString());
  return std::nullopt;
}

std::optional<double> serialOf(const Variant& v) {
  if (v.isDate()) return v.asDate().serial;
  if (v.isString()) {
    if (const auto date = fromIsoText(v.asString())) return date->serial;
    if (const auto date = parseDateLiteral(v.asString())) return date->serial;
  }
  return std::nullopt;
}

template <typename T>
int threeWay(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// <0, 0, >0, or nothing when the two cannot be compared.
std::optional<int> compare(const Variant& field, const Node& node) {
  const Variant& literal = node.literal;
  if (literal.isDate() || field.isDate()) {
    const auto a = serialOf(field), b = serialOf(literal);
    if (!a || !b) return std::nullopt;
    return threeWay(*a, *b);
  }
  // Only the sign of the string comparison is used by evaluate.
  if (literal.isString() && field.isString()) return foldCase(field.asString()).compare(node.folded);
  const auto a = numberOf(field), b = numberOf(literal);
  if (!a || !b) return std::nullopt;
  return threeWay(*a, *b);
}

// Gives the text a LIKE pattern is matched against, so LIKE also works on numbers, booleans and
// dates.
std::string textOf(const Variant& v) {
  if (v.isString()) return v.asString();
  if (v.isInteger()) return std::to_string(v.asInteger());
  if (v.isBool()) return v.asBool() ? "True" : "False";
  if (v.isDate()) return toIsoText(v.asDate());
  if (v.isDouble()) {
    // "%.15g" with "." whatever the desktop's locale, as the program's own texts write it.
    char buffer[40];
    // Writes at most 15 significant digits in the shortest general form, so 0.1 reads "0.1" rather
    // than "0.100000000000000".
    const auto fine = std::to_chars(buffer, buffer + sizeof buffer, v.asDouble(), std::chars_format::general, 15);
    return std::string(buffer, fine.ptr);
  }
  return {};
}

}  // namespace

Criteria Criteria::parse(std::string_view text, const FieldResolver& resolveField) {
  Criteria criteria;
  // Blank criteria leave root_ at -1, and matches then accepts every row.
  if (trimmed(text).empty()) return criteria;
  Parser parser(text, resolveField, criteria.nodes_);
  criteria.root_ = parser.parseAll();
  return criteria;
}

bool Criteria::matches(const FieldReader& readField) const {
  return root_ < 0 || evaluate(root_, readField);
}

bool Criteria::evaluate(int index, const FieldReader& readField) const {
  const Node& node = nodes_[static_cast<std::size_t>(index)];
  if (node.kind == Node::Kind::And)
    return evaluate(node.left, readField) && evaluate(node.right, readField);
  if (node.kind == Node::Kind::Or)
    return evaluate(node.left, readField) || evaluate(node.right, readField);
  const Variant value = readField(node.field);
  // An Empty value is treated exactly like Null.
  const bool isNull = value.isNull() || value.isEmpty();
  if (node.op == Op::IsNull) return isNull;
  if (node.op == Op::IsNotNull) return !isNull;
  // "= NULL" and "<> NULL" behave as IS NULL and IS NOT NULL. Any other operator against NULL is
  // false.
  if (node.literal.isNull()) {
    if (node.op == Op::Equal) return isNull;
    if (node.op == Op::NotEqual) return !isNull;
    return false;
  }
  // A Null field fails every remaining comparison, including "<>" against a value.
  if (isNull) return false;
  if (node.op == Op::Like) return wildcardMatch(foldCase(textOf(value)), node.folded);
  const auto order = compare(value, node);
  if (!order) return false;
  switch (node.op) {
    case Op::Equal: return *order == 0;
    case Op::NotEqual: return *order != 0;
    case Op::Less: return *order < 0;
    case Op::Greater: return *order > 0;
    case Op::LessEqual: return *order <= 0;
    case Op::GreaterEqual: return *order >= 0;
    default: return false;
  }
}

}  // namespace vordan::db::detail
