/*
 * Tests reading through a Recordset: cursor moves with BOF and EOF, typed values with Null kept
 * apart from empty text, filter and find criteria in which text compares without regard to case,
 * '*' is a wildcard only inside LIKE, '%' and '_' are plain characters and dates come between '#',
 * bookmarks that outlive a filter, requery keeping the filter, table and view names as sources,
 * qualified names in joins, and exact round trips of values through the snapshot. The
 * RecordsetReading fixture fills Giustif with eight rows, a01 to a08, whose texts hold those
 * characters, a Null and an empty string, then opens rs ordered by Codice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "db_fixture.h"
#include "platform/db/recordset.h"
#include "platform/db/structure.h"

namespace vordan::db::testing {
namespace {

// Documents with texts that a careless filter would misread.
class RecordsetReading : public ::testing::Test {
 protected:
  // Id is a counter, so a01 to a08 get Id 1 to 8, which the find test's "Id = 2" relies on.
  void SetUp() override {
    createTable(f.db, {"Giustif",
                       {col("Id", JetType::Counter), col("Codice", JetType::Text, 6),
                        col("Descr", JetType::Text, 50), col("Importo", JetType::Double),
                        col("Data", JetType::DateTime), col("Pagato", JetType::Boolean)},
                       {{"ID", {"Codice"}, true, true}}});
    struct Row {
      const char* codice;
      Variant descr;
      double importo;
      double data;
      bool pagato;
    };
    // Data holds day serials 38051 to 38058; the filter cases take 38051 as 5 March 2004, so from
    // 11 March on only a07 and a08 remain.
    const Row rows[] = {
        {"a01", "O'Brien", 10, 38051, true},     {"a02", "50% sconto", 200, 38052, false},
        {"a03", "a*b", 5, 38053, true},          {"a04", "x_y", 1000, 38054, false},
        {"a05", "àrea Nord", 150, 38055, true},  {"a06", Variant(Null{}), 0, 38056, false},
        {"a07", "", 7, 38057, true},             {"a08", "aXXb", 8, 38058, false},
    };
    for (const Row& r : rows)
      f.db.execute("INSERT INTO Giustif (Codice, Descr, Importo, Data, Pagato) VALUES (?1, ?2, ?3, ?4, ?5)",
                   {r.codice, r.descr, r.importo, Date{r.data}, r.pagato});
    rs.open(f.db, "SELECT * FROM Giustif ORDER BY Codice");
  }

  // The codes of the rows visible from the current row to EOF.
  std::string codesToEnd() {
    std::string codes;
    // Walks to EOF, so rs is left there; an empty result means the set was already at EOF or
    // empty.
    for (; !rs.eof(); rs.moveNext()) codes += (codes.empty() ? "" : " ") + rs.field("Codice").asString();
    return codes;
  }

  DbFixture f;
  Recordset rs;
};

TEST_F(RecordsetReading, MovesLikeAClientSideCursor) {
  EXPECT_FALSE(rs.bof());
  EXPECT_EQ(rs.recordCount(), 8);
  // absolutePosition counts from 1; stepping back from the first row goes to BOF, and a further
  // step back is an error.
  EXPECT_EQ(rs.absolutePosition(), 1);
  rs.movePrevious();
  EXPECT_TRUE(rs.bof());
  EXPECT_EQ(rs.absolutePosition(), Recordset::kPositionBof);
  EXPECT_EQ(errorNumber([&] { rs.movePrevious(); }), errors::NoCurrentRecord);
  EXPECT_EQ(errorNumber([&] { rs.field("Codice"); }), errors::NoCurrentRecord);
  rs.moveLast();
  EXPECT_EQ(rs.field("Codice").asString(), "a08");
  rs.moveNext();
  EXPECT_TRUE(rs.eof());
  EXPECT_EQ(errorNumber([&] { rs.moveNext(); }), errors::NoCurrentRecord);
  rs.setAbsolutePosition(3);
  // Indexes count from 0 with Id first, so field 1 is Codice.
  EXPECT_EQ(rs.field(1).asString(), "a03");

  Recordset empty;
  empty.open(f.db, "SELECT * FROM Giustif WHERE Importo < 0");
  // With no rows BOF and EOF hold together, and moveFirst does not fail.
  EXPECT_TRUE(empty.bof() && empty.eof());
  EXPECT_EQ(empty.recordCount(), 0);
  empty.moveFirst();
  EXPECT_TRUE(empty.eof());
}

TEST_F(RecordsetReading, FieldsAreTypedAndNullIsNotEmptyText) {
  // Each filter leaves one row current, the way to reach a single row here.
  rs.setFilter("Codice = 'a01'");
  EXPECT_TRUE(rs.field("Id").isInteger());
  EXPECT_TRUE(rs.field("importo").isDouble());  // names without regard to case
  EXPECT_EQ(rs.field("Data").asDate().serial, 38051);
  EXPECT_EQ(rs.field("Pagato").asBool(), true);
  rs.setFilter("Codice = 'a06'");
  EXPECT_TRUE(rs.field("Descr").isNull());
  rs.setFilter("Codice = 'a07'");
  EXPECT_EQ(rs.field("Descr"), Variant(""));
  EXPECT_EQ(errorNumber([&] { rs.field("Manca"); }), errors::ItemNotFound);
  // The table has six columns, so indexes run 0 to 5.
  EXPECT_EQ(errorNumber([&] { rs.field(6); }), errors::ItemNotFound);
}

TEST_F(RecordsetReading, FilterSelectsRowsAndEmptyTextClearsIt) {
  struct Case {
    const char* criteria;
    const char* codes;
  };
  const Case cases[] = {
      {"Codice = 'A01'", "a01"},  // text without regard to case
      {"Descr = 'O''Brien'", "a01"},
      {"Descr LIKE '*brien*'", "a01"},
      {"Descr LIKE '*50%*'", "a02"},  // '%' is a plain character
      {"Descr LIKE '*%*'", "a02"},
      {"Descr LIKE '*_*'", "a04"},     // so is '_'
      {"Descr = 'a*b'", "a03"},        // '*' is literal outside LIKE
      {"Descr LIKE 'a*b'", "a03 a08"}, // and a wildcard inside it
      {"Descr LIKE '*ÀREA*'", "a05"},  // accented letters fold too
      {"Descr = NULL", "a06"},
      {"Descr IS NOT NULL AND Descr = ''", "a07"},
      {"Importo > 100 AND Pagato = True", "a05"},
      {"Importo >= 1000 OR Codice='a03'", "a03 a04"},
      {"(Importo < 6 OR Importo > 500) AND Pagato = False", "a04 a06"},
      {"Data = #03/05/2004#", "a01"},
      {"Data >= #2004-03-11#", "a07 a08"},
      {"[Giustif].[Codice] <> 'a01' AND Importo < 6", "a03 a06"},
      {"Codice = 'zzz'", ""},
      {"", "a01 a02 a03 a04 a05 a06 a07 a08"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.criteria);
    rs.setFilter(c.criteria);
    EXPECT_EQ(rs.filter(), c.criteria);
    const std::string codes = c.codes;
    // The expected count is the number of codes: spaces plus one, or 0 when none.
    EXPECT_EQ(rs.recordCount(), codes.empty() ? 0 : std::count(codes.begin(), codes.end(), ' ') + 1);
    EXPECT_EQ(codesToEnd(), c.codes);
  }
  // Malformed criteria give InvalidArgument and an unknown column ItemNotFound.
  for (const char* bad : {"Codice = ", "Codice 'a01'", "Codice = 'a01", "(Codice = 'a01'", "Importo > 1 AND"})
    EXPECT_EQ(errorNumber([&] { rs.setFilter(bad); }), errors::InvalidArgument) << bad;
  EXPECT_EQ(errorNumber([&] { rs.setFilter("Manca = 1"); }), errors::ItemNotFound);
  // The last accepted filter was the empty one, and the refused ones leave it in place.
  EXPECT_EQ(rs.filter(), "");  // a refused filter changes nothing
}

TEST_F(RecordsetReading, FindSearchesForwardFromTheCurrentRow) {
  EXPECT_TRUE(rs.find("Pagato = True"));
  EXPECT_EQ(rs.field("Codice").asString(), "a01");
  EXPECT_TRUE(rs.find("Pagato = True"));  // the current row counts
  EXPECT_EQ(rs.field("Codice").asString(), "a01");
  rs.moveNext();
  EXPECT_TRUE(rs.find("Pagato = True"));
  EXPECT_EQ(rs.field("Codice").asString(), "a03");
  EXPECT_TRUE(rs.find("Descr LIKE '*NORD*'"));
  EXPECT_EQ(rs.field("Codice").asString(), "a05");
  EXPECT_FALSE(rs.find("Codice = 'a02'"));  // behind the current row
  // A failed find moves on to EOF rather than staying where it was.
  EXPECT_TRUE(rs.eof());
  rs.moveFirst();
  EXPECT_TRUE(rs.find("Id = 2"));
  EXPECT_EQ(rs.field("Codice").asString(), "a02");
}

TEST_F(RecordsetReading, BookmarksSurviveFiltersAndRequeryKeepsTheFilter) {
  rs.moveLast();
  const long last = rs.bookmark();
  // The bookmark of the last of eight rows is 8 here.
  EXPECT_EQ(last, 8);
  rs.setFilter("Pagato = False");
  rs.setBookmark(last);
  EXPECT_EQ(rs.field("Codice").asString(), "a08");
  // Under Pagato = False only a02, a04, a06 and a08 are visible, so a08 is fourth.
  EXPECT_EQ(rs.absolutePosition(), 4);
  rs.moveFirst();
  // a01 is hidden by the filter, so its bookmark is refused and a02 stays current.
  EXPECT_EQ(errorNumber([&] { rs.setBookmark(1); }), errors::InvalidArgument);  // filtered out
  EXPECT_EQ(rs.field("Codice").asString(), "a02");

  f.db.execute("INSERT INTO Giustif (Codice, Pagato) VALUES ('a09', 0)");
  EXPECT_EQ(rs.recordCount(), 4);  // the snapshot
  rs.requery();
  EXPECT_EQ(rs.filter(), "Pagato = False");
  // requery reads again and filters again, so a09 appears.
  EXPECT_EQ(codesToEnd(), "a02 a04 a06 a08 a09");
}

TEST_F(RecordsetReading, ATableOrQueryNameIsASource) {
  Recordset table;
  table.open(f.db, "Giustif");
  EXPECT_EQ(table.recordCount(), 8);
  EXPECT_EQ(table.fieldName(0), "Id");
  // A name that is no table or query gives ObjectNotFound.
  EXPECT_EQ(errorNumber([&] { table.open(f.db, "Nessuna"); }), errors::ObjectNotFound);
}

TEST(RecordsetFields, JoinsAndViewsAnswerToTableQualifiedNames) {
  DbFixture f;
  f.db.execute(
      "CREATE TABLE A (Id INT, Nome TEXT); CREATE TABLE B (IdA INT, Nome TEXT, Solo TEXT);"
      "INSERT INTO A VALUES (1, 'alfa'); INSERT INTO B VALUES (1, 'beta', 's');"
      "CREATE VIEW V (\"A.Nome\", \"B.Nome\", \"B.Solo\") AS SELECT A.Nome, B.Nome, B.Solo FROM A JOIN B ON B.IdA = A.Id;");
  Recordset join;
  // A and B both have a Nome column, while Id and Solo each come from one table.
  join.open(f.db, "SELECT A.Nome, B.Nome, A.Id, B.Solo FROM A JOIN B ON B.IdA = A.Id");
  EXPECT_EQ(join.field("A.Nome").asString(), "alfa");
  // Qualified names match without regard to case as well.
  EXPECT_EQ(join.field("b.nome").asString(), "beta");
  EXPECT_EQ(join.field("Id").asInteger(), 1);
  EXPECT_EQ(errorNumber([&] { join.field("Nome"); }), errors::ItemNotFound);  // ambiguous
  Recordset view;
  view.open(f.db, "V");
  // The view's column names hold the dots themselves, yet they answer just like the join's names,
  // and B.Solo answers to its plain part Solo.
  EXPECT_EQ(view.field("A.Nome").asString(), "alfa");
  EXPECT_EQ(view.field("B.Nome").asString(), "beta");
  EXPECT_EQ(view.field("Solo").asString(), "s");  // unambiguous plain name
  EXPECT_EQ(errorNumber([&] { view.field("Nome"); }), errors::ItemNotFound);
}

TEST(RecordsetValues, TheSnapshotKeepsEveryValueExactlyForReadingAndForEditing) {
  DbFixture f;
  f.db.execute("CREATE TABLE V (k INT, x)");  // x without a type keeps each value as given
  // 2 << 20 characters, that is 2097152.
  const std::string big(2 << 20, 'z');        // larger than a storage block
  // The edges of the 64-bit range, doubles including -0.0 and 2 to the 53rd, text with quotes,
  // accents and wildcards, the long text and Null.
  const std::vector<Variant> values = {
      Variant(std::numeric_limits<long long>::min()), Variant(std::numeric_limits<long long>::max()),
      -1, 0, 127, 128, 1.0 / 3, -2.5e-300, 2.0, -4096.0, 0.0, -0.0, 1e300, 9007199254740992.0,
      "", "àè \"'%_*", big, Variant(Null{})};
  for (std::size_t i = 0; i < values.size(); ++i)
    f.db.execute("INSERT INTO V VALUES (?1, ?2)", {static_cast<long long>(i), values[i]});
  f.db.execute("INSERT INTO V VALUES (99, x'00ff10')");
  Recordset rs;
  rs.open(f.db, "SELECT k, x FROM V ORDER BY k");
  for (const Variant& expected : values) {
    EXPECT_EQ(rs.field("x"), expected) << rs.field("k").asInteger();
    if (expected.isDouble()) {
      // -0.0 equals 0.0, so only the sign bit tells them apart.
      EXPECT_EQ(std::signbit(rs.field("x").asDouble()), std::signbit(expected.asDouble()));
    }
    // Moving on saves each edit, and the row is matched on every selected value, so a value
    // altered on its way into the snapshot would not find its row.
    rs.setField("k", rs.field("k").asInteger() + 100);  // found again by its exact values
    rs.moveNext();
  }
  // The blob row, k 99, comes last and reads as three bytes, the zero byte kept.
  EXPECT_EQ(rs.field("x"), Variant(std::string("\0\xff\x10", 3)));
  rs.setField("k", 7);
  rs.update();
  // Every edited row was found and moved to 100 or more.
  EXPECT_EQ(f.db.scalar("SELECT count(*) FROM V WHERE k >= 100").asInteger(), static_cast<long long>(values.size()));
  // The blob row too was matched on its bytes and set to 7.
  EXPECT_EQ(f.db.scalar("SELECT k FROM V WHERE typeof(x) = 'blob'").asInteger(), 7);
}

TEST(RecordsetValues, EveryFieldOfAWideRowReadsBackInAnyOrder) {
  // Rows short and long enough for every width of the row's offset table, each field
  // read last to first and first to last.
  DbFixture f;
  // Untyped columns c0 to c29, filled through parameters ?1 to ?30.
  constexpr int kColumns = 30;
  std::string columns, marks;
  for (int c = 0; c < kColumns; ++c) {
    columns += (c ? ", c" : "c") + std::to_string(c);
    marks += (c ? ", ?" : "?") + std::to_string(c + 1);
  }
  f.db.execute("CREATE TABLE W (" + columns + ")");
  // The columns cycle by column % 5: 4 is Null, 3 a double such as 1003.5 for row 1, column 3; 1
  // an integer such as 2000000013 for row 2, column 1; others three letters, except 300 in row 1,
  // column 10 and 70000 in row 2, column 20.
  const auto valueOf = [](int row, int column) -> Variant {
    if (column % 5 == 4) return Variant(Null{});
    if (column % 5 == 3) return row * 1000 + column + 0.5;
    if (column % 5 == 1) return static_cast<long long>(row) * 1000000007LL - column;
    const std::size_t length = row == 1 && column == 10 ? 300 : row == 2 && column == 20 ? 70000 : 3;
    return std::string(length, static_cast<char>('a' + column % 26));
  };
  for (int row = 0; row < 3; ++row) {
    std::vector<Variant> values;
    for (int c = 0; c < kColumns; ++c) values.push_back(valueOf(row, c));
    f.db.execute("INSERT INTO W VALUES (" + marks + ")", values);
  }
  Recordset rs;
  rs.open(f.db, "SELECT * FROM W ORDER BY rowid");
  for (int row = 0; row < 3; ++row, rs.moveNext()) {
    // Reading backwards and then forwards finds each field wherever it sits in the row.
    for (int c = kColumns - 1; c >= 0; --c) EXPECT_EQ(rs.field(c), valueOf(row, c)) << row << "," << c;
    for (int c = 0; c < kColumns; ++c) EXPECT_EQ(rs.field(c), valueOf(row, c)) << row << "," << c;
  }
}

}  // namespace
}  // namespace vordan::db::testing
