#pragma once
// The criteria of a recordset's Filter and Find, as the program writes them:
//   field op value [AND|OR field op value ...], with parentheses;
//   op: = <> != < > <= >= LIKE, or IS [NOT] NULL;
//   value: a number, 'text' ('' for a quote) or "text", #date# (#mm/dd/yyyy# or
//   #yyyy-mm-dd#, with an optional time), NULL, TRUE, FALSE.
// Field names may be [bracketed] and qualified (Table.Col). Text compares without regard
// to case; in a LIKE pattern only '*' is a wildcard. A Null field matches only "= NULL"
// and "IS NULL". A syntax error raises 3001, an unknown field 3265.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/variant.h"

namespace vordan::db::detail {

class Criteria {
 public:
  using FieldResolver = std::function<int(std::string_view name)>;
  using FieldReader = std::function<Variant(int field)>;

  static Criteria parse(std::string_view text, const FieldResolver& resolveField);

  bool matches(const FieldReader& readField) const;

  enum class Op { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Like, IsNull, IsNotNull };
  struct Node {
    enum class Kind { And, Or, Compare } kind = Kind::Compare;
    int left = -1, right = -1;  // And / Or
    int field = -1;             // Compare
    Op op = Op::Equal;
    Variant literal;
    std::string folded;  // folded text literal or LIKE pattern
  };

 private:
  bool evaluate(int node, const FieldReader& readField) const;

  std::vector<Node> nodes_;
  int root_ = -1;
};

}  // namespace vordan::db::detail
