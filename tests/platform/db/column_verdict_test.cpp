#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "db_fixture.h"
#include "platform/db/column_rules.h"
#include "platform/db/row_inserter.h"
#include "platform/db/structure.h"

namespace vordan::db::testing {
namespace {

// Values of every kind a loader hands over, against every kind of column, many of them
// at the edge of a rule: the verdict given beforehand must be the write's own, whether it
// is reached without asking the database or by the column's conditions.
TEST(ColumnVerdicts, EveryVerdictIsTheWritesOwn) {
  DbFixture f;
  createTable(f.db, {"Verdetti",
                     {col("Sino", JetType::Boolean), col("Byte", JetType::Byte), col("Intero", JetType::Integer),
                      col("Lungo", JetType::Long), col("Valuta", JetType::Currency), col("Singolo", JetType::Single),
                      col("Doppio", JetType::Double), col("Data", JetType::DateTime), col("Breve", JetType::Text, 4),
                      col("Nota", JetType::Memo)},
                     {}});
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Variant> values = {
      "0", "255", "256", "-1", " 42 ", "+7", "-0", "007", "32767", "32768", "-32768", "-32769",
      "2147483647", "2147483648", "-2147483648", "-2147483649", "9223372036854775807", "99999999999999999999",
      "12.5", "12.0", "1e3", "-1.5e3", "1e39", "3.4e38", "12,5", "abc", "", " ", "1.7976931348623157e309",
      0, 255, 256, -1, 32767, 32768, 2147483647, 2147483648LL, -2147483649LL,
      2.0, 2.5, -0.0, 1e15, 9.3e14, -9.3e14, 922337203685477.0, 3.4e38, 3.5e38, 1e308, inf, -inf,
      std::numeric_limits<double>::quiet_NaN(), true, false,
      Date{38051}, Date{38051.999988}, Date{38051.5}, Date{-657434}, Date{-657435}, Date{2958465},
      Date{2958465.99999}, Date{2958466}, Date{-700000}, Date{0}, Date{-1.25},
      38051, 38051.75, -657434, -657435, 2958465.5, 2958466, "2004-03-05", "2004-02-30", "05/03/2004",
      "abcd", "abcde", "àèìò", "àèìòù", Variant(Null{})};
  const std::vector<std::string> columns = {"Sino",    "Byte",   "Intero", "Lungo", "Valuta",
                                            "Singolo", "Doppio", "Data",   "Breve", "Nota"};
  ColumnRules rules(f.db, "Verdetti");
  RowInserter rows(f.db, "Verdetti");
  for (const std::string& column : columns) {
    for (std::size_t v = 0; v < values.size(); ++v) {
      SCOPED_TRACE(column + " <- value " + std::to_string(v));
      rows.addNew();
      rows.set(column, values[v]);
      const bool written = errorNumber([&] { rows.insert(); }) == 0;
      if (!written) rows.discard();
      EXPECT_EQ(rules.accepts(column, values[v]), written);
    }
  }
}

// The names a loader gives are found without regard to case, by rules and rows alike.
TEST(ColumnVerdicts, ColumnsAreFoundWhateverTheCaseOfTheirName) {
  DbFixture f;
  createTable(f.db, {"Nomi", {col("CodiceBreve", JetType::Text, 3), col("Quantita", JetType::Integer)}, {}});
  ColumnRules rules(f.db, "NOMI");
  EXPECT_TRUE(rules.accepts("codicebreve", "abc"));
  EXPECT_FALSE(rules.accepts("CODICEBREVE", "abcd"));
  EXPECT_FALSE(rules.accepts("quantITA", "40000"));
  EXPECT_EQ(errorNumber([&] { rules.accepts("Codice", "a"); }), errors::ItemNotFound);
  RowInserter rows(f.db, "Nomi");
  rows.addNew();
  rows.set("CODICEbreve", "xyz");
  rows.set("quantita", "12");
  rows.insert();
  EXPECT_EQ(f.db.scalar("SELECT CodiceBreve || typeof(Quantita) || Quantita FROM Nomi").asString(), "xyzinteger12");
}

// Rows that set different fields, one after the other and back again, each go in with
// just their own fields: the statement kept for one set of fields never writes another.
TEST(ColumnVerdicts, RowsSettingDifferentFieldsKeepTheirOwnValues) {
  DbFixture f;
  createTable(f.db, {"Alterne", {col("A", JetType::Long), col("B", JetType::Text, 10), col("C", JetType::Double)}, {}});
  RowInserter rows(f.db, "Alterne");
  const auto add = [&rows](std::vector<std::pair<std::string, Variant>> fields) {
    rows.addNew();
    for (const auto& [name, value] : fields) rows.set(name, value);
    rows.insert();
  };
  add({{"A", 1}, {"B", "uno"}});
  add({{"A", 2}, {"B", "due"}});
  add({{"B", "tre"}, {"C", 3.5}});
  add({{"A", 4}, {"B", "quattro"}});
  add({});
  add({{"C", 6.5}, {"A", 6}, {"a", 7}});  // the last value of a field wins
  EXPECT_EQ(f.db.scalar("SELECT group_concat(ifnull(A, '-') || ':' || ifnull(B, '-') || ':' || ifnull(C, '-'), ' ')"
                        " FROM (SELECT * FROM Alterne ORDER BY rowid)")
                .asString(),
            "1:uno:- 2:due:- -:tre:3.5 4:quattro:- -:-:- 7:-:6.5");
}

}  // namespace
}  // namespace vordan::db::testing
