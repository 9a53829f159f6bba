/*
 * Parses a selection formula once, in the constructor, into a tree of Nodes and evaluates that
 * tree for each row. The Lexer makes tokens on demand, and the Parser, always one token ahead,
 * builds the nodes by recursive descent. Evaluation turns each node into a Variant, with Null
 * standing for unknown, so that a comparison with a missing value passes through NOT, AND and OR
 * in three-valued logic. filter keeps only the rows for which the root is certainly true.
 */
#include "platform/report/selection_formula.h"

#include <cctype>
#include <charconv>
#include <compare>
#include <optional>

#include "platform/report/report_errors.h"
#include "platform/text/runtime_error.h"

namespace vordan::report {

// A comparison of the formula (named outside the anonymous namespace: a node holds one).
enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

namespace {

// Folds byte by byte through std::tolower, so what counts as the same letter follows the current C
// locale for each single byte; a letter spread over several UTF-8 bytes is not folded as one
// character.
std::string folded(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

bool sameWord(std::string_view a, std::string_view b) { return folded(a) == folded(b); }

// End is the default kind, so a Token made without a kind reads as the end of the formula.
struct Token {
  enum Kind { Field, Number, Text, Word, Operator, Open, Close, End } kind = End;
  std::string text;
};

}  // namespace

// One shape serves every kind: Compare uses left, right and op; And and Or use left and right; Not
// and IsNull use left only; Literal is the default kind.
struct SelectionFormula::Node {
  enum Kind { Field, Literal, Compare, And, Or, Not, IsNull } kind = Literal;
  std::string name;  // Field: the column as written between braces
  Variant value;     // Literal
  Op op = Op::Equal;
  std::unique_ptr<Node> left, right;
};

namespace {

using Node = SelectionFormula::Node;
using Truth = std::optional<bool>;  // nothing: unknown (a Null was compared)

// Every parse error names the whole formula and the reason.
[[noreturn]] void invalid(std::string_view formula, std::string_view why) {
  throw RuntimeError(errors::InvalidFormula, "Formula di selezione non valida: " +
                                                 std::string(formula) + " (" +
                                                 std::string(why) + ")");
}

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  // The order of the tests matters: '-' followed by a digit starts a negative number ("-5"), while
  // any other '-', as in "- 5", falls through to comparison and is rejected.
  Token next() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    if (pos_ >= text_.size()) return {Token::End, ""};
    const char c = text_[pos_];
    if (c == '{') return field();
    if (c == '\'' || c == '"') return quoted(c);
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '-' && pos_ + 1 < text_.size() &&
         std::isdigit(static_cast<unsigned char>(text_[pos_ + 1]))))
      return number();
    if (std::isalpha(static_cast<unsigned char>(c))) return word();
    if (c == '(') return single(Token::Open);
    if (c == ')') return single(Token::Close);
    return comparison();
  }

 private:
  Token single(Token::Kind kind) { return {kind, std::string(1, text_[pos_++])}; }

  // The name is everything between the braces, spaces and dots included: "{Corsi.Id}" gives
  // "Corsi.Id"; "{}" is rejected.
  Token field() {
    const std::size_t close = text_.find('}', pos_);
    if (close == std::string_view::npos) invalid(text_, "manca \"}\"");
    Token token{Token::Field, std::string(text_.substr(pos_ + 1, close - pos_ - 1))};
    pos_ = close + 1;
    if (token.text.empty()) invalid(text_, "campo senza nome");
    return token;
  }

  // A doubled quote inside gives one: 'l''aula' reads l'aula. The other quote character is kept as
  // it is: "it's".
  Token quoted(char quote) {
    std::string value;
    for (++pos_; pos_ < text_.size(); ++pos_) {
      if (text_[pos_] != quote) {
        value += text_[pos_];
      } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == quote) {
        value += quote;
        ++pos_;
      } else {
        ++pos_;
        return {Token::Text, value};
      }
    }
    // The text ended before the closing quote.
    invalid(text_, "testo senza chiusura");
  }

  // Digits and dots are taken greedily and unchecked: "1.2.3" is one token and fails later in
  // numberLiteral; "12abc" gives "12" and then a word.
  Token number() {
    const std::size_t start = pos_++;
    while (pos_ < text_.size() &&
           (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
      ++pos_;
    return {Token::Number, std::string(text_.substr(start, pos_ - start))};
  }

  // Letters, then letters or digits; an underscore ends the word and is then rejected as an
  // unexpected character.
  Token word() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    return {Token::Word, std::string(text_.substr(start, pos_ - start))};
  }

  // Two-character operators are tried first, so "<=" is not read as "<" followed by "=".
  Token comparison() {
    for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
      const std::string_view candidate(op);
      if (text_.substr(pos_, candidate.size()) == candidate) {
        pos_ += candidate.size();
        return {Token::Operator, std::string(candidate)};
      }
    }
    invalid(text_, std::string("carattere inatteso \"") + text_[pos_] + "\"");
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Recursive descent: or := and {OR and}; and := not {AND not}; not := NOT not | compare;
// compare := operand [op operand]; operand := field | literal | IsNull(field) | (or).
class Parser {
 public:
  // Reading the first token here keeps current_ one token ahead for every rule below.
  explicit Parser(std::string_view text) : text_(text), lexer_(text) { advance(); }

  std::unique_ptr<Node> formula() {
    auto root = disjunction();
    // Text left over after a whole formula, as in "{A} = 1 2", is an error rather than being
    // ignored.
    if (current_.kind != Token::End) invalid(text_, "testo in più: " + current_.text);
    return root;
  }

 private:
  void advance() { current_ = lexer_.next(); }
  bool atWord(std::string_view word) const {
    return current_.kind == Token::Word && sameWord(current_.text, word);
  }
  void expect(Token::Kind kind, std::string_view what) {
    if (current_.kind != kind) invalid(text_, "atteso " + std::string(what));
    advance();
  }

  static std::unique_ptr<Node> join(Node::Kind kind, std::unique_ptr<Node> left,
                                    std::unique_ptr<Node> right) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
  }

  // Left-associative, and built of conjunctions, so AND binds tighter: "{A}=1 OR {B}=2 AND {C}=3"
  // is A OR (B AND C).
  std::unique_ptr<Node> disjunction() {
    auto node = conjunction();
    while (atWord("OR")) {
      advance();
      node = join(Node::Or, std::move(node), conjunction());
    }
    return node;
  }

  std::unique_ptr<Node> conjunction() {
    auto node = negation();
    while (atWord("AND")) {
      advance();
      node = join(Node::And, std::move(node), negation());
    }
    return node;
  }

  // NOT nests ("NOT NOT x") and takes a whole comparison: "NOT {A} = 1" is NOT ({A} = 1).
  std::unique_ptr<Node> negation() {
    if (!atWord("NOT")) return comparison();
    advance();
    return join(Node::Not, negation(), nullptr);
  }

  // At most one operator: in "{A} < {B} < {C}" the second '<' is left over and formula() reports
  // it as extra text.
  std::unique_ptr<Node> comparison() {
    auto left = operand();
    if (current_.kind != Token::Operator) return left;
    const Op op = comparisonOp(current_.text);
    advance();
    auto node = join(Node::Compare, std::move(left), operand());
    node->op = op;
    return node;
  }

  static Op comparisonOp(std::string_view text) {
    if (text == "=") return Op::Equal;
    if (text == "<>") return Op::NotEqual;
    if (text == "<") return Op::Less;
    if (text == "<=") return Op::LessEqual;
    if (text == ">") return Op::Greater;
    // The lexer yields only the six operators, so the remaining one is ">=".
    return Op::GreaterEqual;
  }

  // Text and number nodes keep the default kind Literal; a parenthesised formula returns its own
  // node with no node around it.
  std::unique_ptr<Node> operand() {
    auto node = std::make_unique<Node>();
    switch (current_.kind) {
      case Token::Field:
        node->kind = Node::Field;
        node->name = current_.text;
        advance();
        return node;
      case Token::Text:
        node->value = Variant(current_.text);
        advance();
        return node;
      case Token::Number:
        node->value = numberLiteral(current_.text);
        advance();
        return node;
      case Token::Open: {
        advance();
        auto inner = disjunction();
        expect(Token::Close, "\")\"");
        return inner;
      }
      // IsNull is the only word that can be an operand, so "{A} = AND" or "{A} = NOT {B}" is an
      // error.
      case Token::Word:
        if (atWord("IsNull")) return isNull();
        invalid(text_, "parola sconosciuta: " + current_.text);
      default:
        invalid(text_, current_.kind == Token::End ? "formula incompleta"
                                                   : "atteso un campo o un valore");
    }
  }

  // Only a field may stand inside: "IsNull({A} = 1)" is rejected.
  std::unique_ptr<Node> isNull() {
    advance();
    expect(Token::Open, "\"(\" dopo IsNull");
    if (current_.kind != Token::Field) invalid(text_, "IsNull vuole un campo");
    auto field = operand();
    expect(Token::Close, "\")\"");
    return join(Node::IsNull, std::move(field), nullptr);
  }

  // Every number becomes a double, so 5 and 5.0 are equal; from_chars must use the whole token, so
  // "1.2.3" is rejected.
  Variant numberLiteral(const std::string& text) const {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
      invalid(text_, "numero non valido: " + text);
    return Variant(value);
  }

  std::string_view text_;
  Lexer lexer_;
  Token current_;
};

// The exact name is tried first; otherwise the text after the last dot is compared without regard
// to case with each column, in the map's key order, the first match winning: "{Corsi.IdAttivita}"
// finds "idattivita".
const Variant* lookUp(const Row& row, const std::string& name) {
  if (auto exact = row.find(name); exact != row.end()) return &exact->second;
  // "{Table.Column}": the column is found by its own name.
  const std::size_t dot = name.rfind('.');
  const std::string column = folded(dot == std::string::npos ? name : name.substr(dot + 1));
  for (const auto& [key, value] : row)
    if (folded(key) == column) return &value;
  return nullptr;
}

// Only like with like: numbers through number(), texts folded, dates; any other pair, a number
// with a text or a boolean with anything, raises. A NaN is unordered, so only <> holds for it.
std::partial_ordering order(const Variant& a, const Variant& b) {
  if (a.isNumber() && b.isNumber()) return a.number() <=> b.number();
  if (a.isString() && b.isString()) return folded(a.asString()) <=> folded(b.asString());
  if (a.isDate() && b.isDate()) return a.asDate() <=> b.asDate();
  throw RuntimeError(errors::FormulaTypeMismatch,
                     "Formula di selezione: confronto fra valori di tipo diverso");
}

bool holds(Op op, std::partial_ordering o) {
  switch (op) {
    case Op::Equal: return o == 0;
    case Op::NotEqual: return o != 0;
    case Op::Less: return o < 0;
    case Op::LessEqual: return o <= 0;
    case Op::Greater: return o > 0;
    case Op::GreaterEqual: return o >= 0;
  }
  return false;
}

// Empty and Null count alike as missing.
bool missing(const Variant& v) { return v.isNull() || v.isEmpty(); }

Variant value(const Node& node, const Row& row);

// A missing value is unknown; any value other than a boolean raises, so a formula made only of
// "{Importo}" with Importo 5 is a type mismatch.
Truth truth(const Node& node, const Row& row) {
  const Variant v = value(node, row);
  if (missing(v)) return std::nullopt;
  if (!v.isBool())
    throw RuntimeError(errors::FormulaTypeMismatch,
                       "Formula di selezione: serve una condizione, non un valore");
  return v.asBool();
}

Variant fromTruth(Truth t) { return t ? Variant(*t) : Variant(Null{}); }

Variant value(const Node& node, const Row& row) {
  switch (node.kind) {
    case Node::Literal: return node.value;
    case Node::Field: {
      const Variant* found = lookUp(row, node.name);
      if (found == nullptr)
        throw RuntimeError(errors::UnknownField,
                           "Campo sconosciuto nella formula di selezione: {" + node.name + "}");
      return *found;
    }
    // IsNull is never unknown, but its field must still exist in the row, or UnknownField is
    // raised.
    case Node::IsNull: return Variant(missing(value(*node.left, row)));
    case Node::Compare: {
      const Variant a = value(*node.left, row);
      const Variant b = value(*node.right, row);
      // The Null check comes before the type check, so a Null text compared with a number gives
      // unknown instead of raising.
      if (missing(a) || missing(b)) return Variant(Null{});
      return Variant(holds(node.op, order(a, b)));
    }
    case Node::Not: {
      // NOT of unknown stays unknown.
      const Truth t = truth(*node.left, row);
      return fromTruth(t ? Truth(!*t) : std::nullopt);
    }
    case Node::And: {
      // Both sides are always evaluated, so a missing field on the right raises even when the left
      // is false. false AND unknown is false; true AND unknown is unknown.
      const Truth l = truth(*node.left, row), r = truth(*node.right, row);
      if (l == false || r == false) return Variant(false);
      return fromTruth(l && r ? Truth(true) : std::nullopt);
    }
    case Node::Or: {
      const Truth l = truth(*node.left, row), r = truth(*node.right, row);
      // true OR unknown is true; false OR unknown is unknown.
      if (l == true || r == true) return Variant(true);
      return fromTruth(l && r ? Truth(false) : std::nullopt);
    }
  }
  return Variant(Null{});
}

}  // namespace

// A blank or whitespace-only formula leaves root_ null and selects every row. The Parser reads
// text_, the member copy, and is used only during construction.
SelectionFormula::SelectionFormula(std::string_view text) : text_(text) {
  bool blank = true;
  for (char c : text) blank = blank && std::isspace(static_cast<unsigned char>(c));
  if (!blank) root_ = Parser(text_).formula();
}

SelectionFormula::~SelectionFormula() = default;
SelectionFormula::SelectionFormula(SelectionFormula&&) noexcept = default;
SelectionFormula& SelectionFormula::operator=(SelectionFormula&&) noexcept = default;

bool SelectionFormula::selects(const Row& row) const {
  // Only a certain true selects: with Importo Null, both "{Importo} > 100" and "NOT ({Importo} >
  // 100)" drop the row.
  return root_ == nullptr || truth(*root_, row) == true;
}

// Kept rows are copied in their order; an error on any row stops the whole filter.
std::vector<Row> SelectionFormula::filter(const std::vector<Row>& rows) const {
  std::vector<Row> kept;
  for (const Row& row : rows)
    if (selects(row)) kept.push_back(row);
  return kept;
}

}  // namespace vordan::report
