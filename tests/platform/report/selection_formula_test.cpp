// The selection formulas the statements pass, and the ones that must be refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/report/report_errors.h"
#include "platform/report/selection_formula.h"
#include "platform/text/runtime_error.h"

namespace vordan::report {
namespace {

using ::testing::HasSubstr;

// The row holds an integer, a string, a Null, a string of digits and a double, so formulas can
// exercise each kind of comparison.
Row quota() {
  return {{"IdAttivita", Variant(123456)},
          {"PartnerCodFiscale", Variant("RSSMRA70A01V501U")},
          {"DataQuietanza", Variant(Null{})},
          {"AnnualitaCIF", Variant("2005")},
          {"Importo", Variant(12.5)}};
}

TEST(SelectionFormula, SelectsTheRowsTheFormulaIsTrueFor) {
  struct Case {
    const char* formula;
    bool selected;
  };
  // An empty or blank formula selects every row. AND, OR and NOT are read without regard to case,
  // and so is string comparison, as the lower-case tax code case shows. Strings may be in single
  // or double quotes. A doubled quote inside single quotes parses without error.
  const Case cases[] = {
      {"", true},
      {"   ", true},
      {"{QryRiepilogo.IdAttivita} = 123456", true},
      {"{QryRiepilogo.IdAttivita} = 123457", false},
      {"{QryRiepilogo.IdAttivita} = 123456 AND NOT IsNull({QryRiepilogo.DataQuietanza})", false},
      {"{QryRiepilogo.IdAttivita} = 123456  and {QryRiepilogo.PartnerCodFiscale} = "
       "'rssmra70a01v501u'",
       true},
      // Another table's name before the column: the row's column answers.
      {"{QryRiepilogo.IdAttivita} = 123456 AND IsNull({QryRiepilogoAssoc.DataQuietanza})", true},
      {"{QryRiepilogoCifSede.AnnualitaCIF} = '2005'", true},
      {"{AnnualitaCIF} <> \"2005\"", false},
      {"{Importo} >= 12.5 and {Importo} < 13", true},
      {"{Importo} > 12.5 or ({IdAttivita} <= 0)", false},
      {"not ({Importo} > 12.5 or {IdAttivita} = 123456)", false},
      {"{PartnerCodFiscale} = 'O''Brien'", false},
      // A comparison with Null is unknown: the row is not printed, negated or not.
      {"{DataQuietanza} = 'x'", false},
      {"NOT ({DataQuietanza} = 'x')", false},
      {"{DataQuietanza} = 'x' OR {IdAttivita} = 123456", true},
  };
  // Each case builds its own formula and tests it against a fresh row.
  for (const Case& c : cases)
    EXPECT_EQ(SelectionFormula(c.formula).selects(quota()), c.selected) << c.formula;
}

TEST(SelectionFormula, FilterKeepsTheOrderOfTheRows) {
  std::vector<Row> rows;
  for (int id : {3, 1, 2, 1}) rows.push_back({{"IdAttivita", Variant(id)}});
  // filter keeps the rows for which the formula holds, in their input order, duplicates included:
  // ids 3, 1, 2, 1 leave 3, 1, 1.
  const auto kept = SelectionFormula("{IdAttivita} <> 2").filter(rows);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].at("IdAttivita"), Variant(3));
  EXPECT_EQ(kept[2].at("IdAttivita"), Variant(1));
}

TEST(SelectionFormula, RefusesWhatItCannotReadOrCompare) {
  struct Case {
    const char* formula;
    long number;
    const char* detail;
  };
  // InvalidFormula covers syntax, such as a missing operand, an unclosed brace or string, trailing
  // tokens, IsNull on a literal, or ==. UnknownField is raised when the row lacks the column.
  // FormulaTypeMismatch covers comparing an integer column with a string, and a bare field used as
  // a condition.
  const Case cases[] = {
      {"{IdAttivita} = ", errors::InvalidFormula, "{IdAttivita} = "},
      {"{IdAttivita = 1", errors::InvalidFormula, "}"},
      {"{IdAttivita} = 'aperto", errors::InvalidFormula, "senza chiusura"},
      {"{IdAttivita} = 1 1", errors::InvalidFormula, "in più"},
      {"IsNull(1)", errors::InvalidFormula, "IsNull"},
      {"{IdAttivita} == 1", errors::InvalidFormula, "{IdAttivita} == 1"},
      {"{IdAttivita} = 1 XOR 2", errors::InvalidFormula, "in più"},
      {"{Manca.Colonna} = 1", errors::UnknownField, "{Manca.Colonna}"},
      {"{IdAttivita} = '123456'", errors::FormulaTypeMismatch, "tipo diverso"},
      {"{IdAttivita}", errors::FormulaTypeMismatch, "condizione"},
  };
  for (const Case& c : cases) {
    try {
      // The try covers construction and evaluation alike, so the test does not fix which of the
      // two raises.
      SelectionFormula(c.formula).selects(quota());
      ADD_FAILURE() << c.formula << " raised nothing";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), c.number) << c.formula;
      EXPECT_THAT(e.description(), HasSubstr(c.detail)) << c.formula;
    }
  }
}

}  // namespace
}  // namespace vordan::report
