#pragma once
// The record selection formula of a report: which rows of its main table it prints.
// The language is the report engine's:
//   {Table.Column} or {Column}    a column of the row (found by name without regard to
//                                 case; the table part only documents where it comes from)
//   123, 12.5, 'text', "text"     literals ('' or "" inside doubles the quote)
//   =  <>  <  <=  >  >=           comparisons: numbers by value, texts without regard to
//                                 case; a comparison with Null is neither true nor false
//   AND  OR  NOT  IsNull(field)   logic (any case), with parentheses
// A row is printed only when the formula is true for it; an empty formula prints every row.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/report_data.h"

namespace vordan::report {

class SelectionFormula {
 public:
  // Raises RuntimeError InvalidFormula, naming the formula, when it does not parse.
  explicit SelectionFormula(std::string_view text);
  ~SelectionFormula();
  SelectionFormula(SelectionFormula&&) noexcept;
  SelectionFormula& operator=(SelectionFormula&&) noexcept;

  // Raises UnknownField for a column the row lacks and FormulaTypeMismatch for a number
  // compared with a text.
  bool selects(const Row& row) const;
  std::vector<Row> filter(const std::vector<Row>& rows) const;

  struct Node;  // one step of the parsed formula (selection_formula.cpp)

 private:
  std::string text_;
  std::unique_ptr<Node> root_;  // null for an empty formula
};

}  // namespace vordan::report
