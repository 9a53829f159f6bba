/*
 * Checks that writes keep Jet's column rules and refuse bad values with Jet's error numbers,
 * whether made with plain SQL, through a recordset, or foreseen by ColumnRules. The table Regole
 * has one column of each kind, plus Obbligo, a required text of up to 5 characters that every
 * write must fill. Accepted values must read back as Jet gave them: true as -1, dates as ISO text,
 * and numbers in their column's storage class. The last test converts dates and times between ISO
 * text and day serials, in both directions.
 */
#include <gtest/gtest.h>

#include <limits>

#include "db_fixture.h"
#include "platform/db/column_rules.h"
#include "platform/db/iso_date.h"
#include "platform/db/recordset.h"
#include "platform/db/structure.h"

namespace vordan::db::testing {
namespace {

// Wraps a day serial in a Date, so that case lists keep dates apart from plain numbers.
Date day(double serial) { return Date{serial}; }

class JetRules : public ::testing::Test {
 protected:
  void SetUp() override {
    createTable(f.db, {"Regole",
                       {col("Testo6", JetType::Text, 6), col("Piccolo", JetType::Byte),
                        col("Intero", JetType::Integer), col("Lungo", JetType::Long),
                        col("Singolo", JetType::Single), col("Doppio", JetType::Double),
                        col("Data", JetType::DateTime), col("SiNo", JetType::Boolean),
                        col("Obbligo", JetType::Text, 5, true)},
                       {}});
  }
  // Fills Obbligo with 'x' unless Obbligo itself is under test, so a case can fail only for its
  // own value; the result is the error number, or 0 when the row went in.
  long insert(const std::string& column, const Variant& value) {
    const std::string sql = column == "Obbligo"
                                ? "INSERT INTO Regole (Obbligo) VALUES (?1)"
                                : "INSERT INTO Regole (Obbligo, " + column + ") VALUES ('x', ?1)";
    return errorNumber([&] { f.db.execute(sql, {value}); });
  }
  DbFixture f;
};

TEST_F(JetRules, ValuesOutsideTheirColumnAreRefusedWithJetsNumbers) {
  struct Case {
    std::string column;
    Variant value;
    long expected;
  };
  // Each case pairs a value with the error Jet gave for it, or 0 when Jet accepted it; many sit on
  // a range's edge, as 255 and 256 do for Piccolo.
  const std::vector<Case> cases = {
      {"Testo6", "abcdef", 0},
      {"Testo6", "abcdefg", errors::FieldTooSmall},
      {"Testo6", "àèìòùé", 0},  // characters, not bytes
      {"Testo6", 1234567, errors::FieldTooSmall},
      {"Piccolo", 255, 0},
      {"Piccolo", 256, errors::NumericOverflow},
      {"Piccolo", -1, errors::NumericOverflow},
      {"Piccolo", "12", 0},  // text that affinity stores as a number
      {"Piccolo", 2.0, 0},
      {"Piccolo", 2.5, errors::ConversionError},
      {"Piccolo", "abc", errors::ConversionError},
      {"Intero", -32768, 0},
      {"Intero", 32768, errors::NumericOverflow},
      {"Intero", -32769, errors::NumericOverflow},
      {"Lungo", 2147483647LL, 0},
      {"Lungo", 2147483648LL, errors::NumericOverflow},
      {"Lungo", -2147483649LL, errors::NumericOverflow},
      {"Lungo", "00123", 0},
      {"Lungo", " 1e3 ", 0},    // numeric text as SQLite reads it, blanks around
      {"Lungo", "12abc", errors::ConversionError},
      {"Piccolo", "300", errors::NumericOverflow},
      {"Piccolo", 300.5, errors::ConversionError},  // not whole comes before out of range
      {"Lungo", 1e20, errors::NumericOverflow},
      {"Singolo", 1.5, 0},
      {"Singolo", 1e39, errors::NumericOverflow},
      {"Doppio", 1e300, 0},
      {"Doppio", "12,5", errors::ConversionError},
      {"Doppio", "-1.5e3", 0},
      {"Doppio", std::numeric_limits<double>::infinity(), errors::ConversionError},
      {"Doppio", "1e999", errors::ConversionError},
      {"Doppio", std::numeric_limits<double>::max(), 0},
      {"Data", day(38051), 0},
      {"Data", "2004-03-05 10:15:00", 0},
      {"Data", "05/03/2004", errors::ConversionError},
      {"Data", "2004-02-30", errors::ConversionError},
      {"Data", 38051, errors::ConversionError},
      {"Data", "2004-03-05T10:15", 0},
      {"Data", "2004-02-29", 0},
      {"Data", "2004-03-05 24:00:00", errors::ConversionError},
      {"Data", "2004-03-05 10:15:00.5", errors::ConversionError},
      {"Data", "2004-03-05 10:15Z   ", errors::ConversionError},
      {"Data", "2453070.5", errors::ConversionError},  // a Julian day number is no ISO date
      {"SiNo", true, 0},
      {"SiNo", "Sì", errors::ConversionError},
      {"Obbligo", Variant(Null{}), errors::RequiredIsNull},
  };
  for (const Case& c : cases) {
    // The case's index, taken from its address in the vector, names the case that failed.
    SCOPED_TRACE(c.column + " <- case " + std::to_string(&c - cases.data()));
    EXPECT_EQ(insert(c.column, c.value), c.expected);
  }
  // Refused rows were not written.
  const long long accepted = std::count_if(cases.begin(), cases.end(), [](const Case& c) { return c.expected == 0; });
  // The cases that expect 0 are counted, so each accepted value must have written exactly one row
  // and each refused value none.
  EXPECT_EQ(f.db.scalar("SELECT count(*) FROM Regole").asInteger(), accepted);
}

TEST_F(JetRules, ValuesAreStoredAsJetReadThem) {
  // Date{38051.5} is noon of 2004-03-05 and is stored as text with its time; Doppio is given the
  // integer 3.
  f.db.execute("INSERT INTO Regole (Obbligo, SiNo, Data, Testo6, Doppio) VALUES ('a', ?1, ?2, ?3, ?4)",
               {true, Date{38051.5}, "", 3});
  f.db.execute("INSERT INTO Regole (Obbligo, SiNo, Data, Testo6) VALUES ('b', ?1, ?2, NULL)", {false, Date{38051}});
  EXPECT_EQ(f.db.scalar("SELECT SiNo FROM Regole WHERE Obbligo = 'a'").asBool(), true);
  // Jet's true is kept as the integer -1.
  EXPECT_EQ(f.db.scalar("SELECT typeof(SiNo) || ':' || SiNo FROM Regole WHERE Obbligo = 'a'").asString(), "integer:-1");
  EXPECT_EQ(f.db.scalar("SELECT SiNo <> 0 FROM Regole WHERE Obbligo = 'b'").asInteger(), 0);
  EXPECT_EQ(f.db.scalar("SELECT '' || Data FROM Regole WHERE Obbligo = 'a'").asString(), "2004-03-05 12:00:00");
  // A whole day is stored as the date alone, with no time part.
  EXPECT_EQ(f.db.scalar("SELECT '' || Data FROM Regole WHERE Obbligo = 'b'").asString(), "2004-03-05");
  EXPECT_EQ(f.db.scalar("SELECT Data FROM Regole WHERE Obbligo = 'b'").asDate().serial, 38051);
  // The integer 3 put into a Double column reads back as a double.
  EXPECT_TRUE(f.db.scalar("SELECT Doppio FROM Regole WHERE Obbligo = 'a'").isDouble());
  // Null is not "".
  EXPECT_EQ(f.db.scalar("SELECT Testo6 FROM Regole WHERE Obbligo = 'a'").asString(), "");
  EXPECT_TRUE(f.db.scalar("SELECT Testo6 FROM Regole WHERE Obbligo = 'b'").isNull());
  // Only the empty string matches ''; the null row does not.
  EXPECT_EQ(f.db.scalar("SELECT count(*) FROM Regole WHERE Testo6 = ''").asInteger(), 1);
}

TEST_F(JetRules, WhatTheRulesLetThroughIsStoredInTheColumnsOwnClass) {
  // The text '12' and the double 2.0 become integers in whole-number columns, while 3 and '1.5'
  // become reals in floating columns.
  f.db.execute("INSERT INTO Regole (Obbligo, Piccolo, Lungo, Doppio, Singolo) VALUES ('a', ?1, ?2, ?3, ?4)",
               {"12", 2.0, 3, "1.5"});
  EXPECT_EQ(f.db.scalar("SELECT typeof(Piccolo) || typeof(Lungo) || typeof(Doppio) || typeof(Singolo)"
                        " FROM Regole").asString(),
            "integerintegerrealreal");
}

// The recordset binds each value as its column's type stores it, converting as Jet did
// where a value of another kind goes into a column.
TEST_F(JetRules, TheRecordsetConvertsValuesIntoTheirColumnsType) {
  struct Case {
    std::string column;
    Variant value;
    long expected;
    const char* stored;  // typeof || ':' || value, when accepted
  };
  // Each case gives the stored class and value as text: 38051.25 adds a quarter of a day,
  // 06:00:00, and true stored in Doppio becomes -1.0.
  const std::vector<Case> cases = {
      {"Data", 38051, 0, "text:2004-03-05"},
      {"Data", 38051.25, 0, "text:2004-03-05 06:00:00"},
      {"Data", "2004-03-05", 0, "text:2004-03-05"},
      {"Data", "05/03/2004", errors::ConversionError, ""},
      {"Data", 1e12, errors::ConversionError, ""},  // no day of the calendar
      {"Doppio", Date{38051.5}, 0, "real:38051.5"},
      {"Doppio", true, 0, "real:-1.0"},
      {"Singolo", "1.5", 0, "real:1.5"},
      {"Lungo", "00123", 0, "integer:123"},
      {"Lungo", "9007199254740993", errors::NumericOverflow, ""},
      {"Piccolo", 2.0, 0, "integer:2"},
      {"Piccolo", Date{38051.5}, errors::ConversionError, ""},
      {"Intero", " -7 ", 0, "integer:-7"},
      {"Intero", "+7", 0, "integer:7"},
      {"Intero", "+-7", errors::ConversionError, ""},
      {"SiNo", true, 0, "integer:-1"},
      {"SiNo", "Sì", errors::ConversionError, ""},
      {"Testo6", 12, 0, "text:12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column + " <- case " + std::to_string(&c - cases.data()));
    // The table is emptied each time, so the scalar below reads only this case's row.
    f.db.execute("DELETE FROM Regole");
    Recordset rs;
    rs.open(f.db, "SELECT * FROM Regole");
    rs.addNew();
    // The required column is filled first, so only the tested field can cause a refusal.
    rs.setField("Obbligo", "x");
    rs.setField(c.column, c.value);
    EXPECT_EQ(errorNumber([&] { rs.update(); }), c.expected);
    // A refused update must leave no row behind.
    if (c.expected == 0)
      EXPECT_EQ(f.db.scalar("SELECT typeof(" + c.column + ") || ':' || " + c.column + " FROM Regole").asString(),
                c.stored);
    else
      EXPECT_EQ(f.db.scalar("SELECT count(*) FROM Regole").asInteger(), 0);
  }
  // An edit binds the same way.
  f.db.execute("DELETE FROM Regole");
  f.db.execute("INSERT INTO Regole (Obbligo) VALUES ('e')");
  Recordset rs;
  rs.open(f.db, "SELECT * FROM Regole");
  // Without addNew the recordset edits its current row, the one inserted with 'e'.
  rs.setField("Data", 38051);
  rs.setField("Lungo", "42");
  rs.update();
  // The edit converts 38051 to date text and '42' to an integer, just as the add path does.
  EXPECT_EQ(f.db.scalar("SELECT Data || ' ' || typeof(Lungo) FROM Regole").asString(), "2004-03-05 integer");
}

// A value is judged before the write exactly as the recordset's write judges it.
TEST_F(JetRules, ColumnRulesForeseeWhatTheRecordsetsWriteRefuses) {
  struct Case {
    std::string column;
    Variant value;
  };
  const std::vector<Case> cases = {
      {"Testo6", "abcdef"}, {"Testo6", "abcdefg"}, {"Testo6", "àèìòùé"}, {"Testo6", 1234567},
      {"Testo6", ""}, {"Piccolo", 255}, {"Piccolo", 256}, {"Piccolo", -1}, {"Piccolo", "12"},
      {"Piccolo", 2.5}, {"Piccolo", "abc"}, {"Piccolo", " "}, {"Intero", 32768}, {"Intero", "+7"},
      {"Intero", "+-7"}, {"Lungo", "00123"}, {"Lungo", "12abc"}, {"Lungo", "9007199254740993"},
      {"Lungo", ""}, {"Singolo", 1e39}, {"Singolo", "1.5"}, {"Doppio", "12,5"}, {"Doppio", "-1.5e3"},
      {"Doppio", std::numeric_limits<double>::infinity()}, {"Doppio", Date{38051.5}}, {"Data", 38051},
      {"Data", "05/03/2004"}, {"Data", "2004-02-30"}, {"Data", Date{38051}}, {"Data", 1e12},
      {"SiNo", true}, {"SiNo", "Sì"}, {"Obbligo", Variant(Null{})}, {"Obbligo", "abcdef"},
      {"Lungo", Variant(Null{})}, {"Lungo", 2147483648LL}, {"Intero", -32768}, {"Doppio", 1.5},
      {"Doppio", 7}, {"Testo6", std::string("ab\0cdefgh", 9)}, {"Testo6", "\x80\x80\x80\x80\x80\x80\x80"},
      {"Testo6", "\xC3\x80\x80\x80\x80\x80\x80"},
  };
  // The table name is given in lower case, so finding the table does not depend on case.
  ColumnRules rules(f.db, "regole");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column + " <- case " + std::to_string(&c - cases.data()));
    f.db.execute("DELETE FROM Regole");
    Recordset rs;
    rs.open(f.db, "SELECT * FROM Regole");
    rs.addNew();
    // Obbligo is left unset when it is the column under test, so its null and too-long cases are
    // judged on their own.
    if (c.column != "Obbligo") rs.setField("Obbligo", "x");
    rs.setField(c.column, c.value);
    const bool written = errorNumber([&] { rs.update(); }) == 0;
    // The foreseen verdict must equal the write's, refusal or not, including for text that holds a
    // NUL byte and byte runs that are not well-formed UTF-8.
    EXPECT_EQ(rules.accepts(c.column, c.value), written);
  }
  // An unknown column is refused when it is asked about, and an unknown table is refused as soon
  // as the rules are built.
  EXPECT_EQ(errorNumber([&] { rules.accepts("Manca", 1); }), errors::ItemNotFound);
  EXPECT_EQ(errorNumber([&] { ColumnRules none(f.db, "Assente"); }), errors::ObjectNotFound);
}

TEST_F(JetRules, TextComparesWithoutRegardToCaseAlsoInUniqueIndexes) {
  createIndex(f.db, "Regole", {"Unico", {"Obbligo"}, false, true});
  f.db.execute("INSERT INTO Regole (Obbligo) VALUES ('abc')");
  EXPECT_EQ(f.db.scalar("SELECT count(*) FROM Regole WHERE Obbligo = 'ABC'").asInteger(), 1);
  EXPECT_EQ(f.db.scalar("SELECT count(*) FROM Regole WHERE Obbligo LIKE 'aB%'").asInteger(), 1);
  // The unique index treats 'ABC' as the same key as 'abc' and refuses it with DuplicateKey.
  EXPECT_EQ(errorNumber([&] { f.db.execute("INSERT INTO Regole (Obbligo) VALUES ('ABC')"); }),
            errors::DuplicateKey);
}

TEST(IsoDate, DatesAndTimesRoundTripThroughText) {
  struct Case {
    double serial;
    const char* text;
  };
  // Serial 0 is 1899-12-30. For -1.25 the day goes one back while the quarter still counts forward
  // as 06:00. The serial 36950.999988 lies 86398.96 seconds into its day, which is written rounded
  // as 23:59:59.
  const Case cases[] = {{38051, "2004-03-05"},          {38051.25, "2004-03-05 06:00:00"},
                        {0, "1899-12-30"},              {-1.25, "1899-12-29 06:00:00"},
                        {2, "1900-01-01"},              {60, "1900-02-28"},
                        {2958465, "9999-12-31"},        {36950.999988, "2001-02-28 23:59:59"},
                        {36951.5, "2001-03-01 12:00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(toIsoText(Date{c.serial}), c.text);
    // Text read back must land within one second, which is 1/86400 of a day, of the serial.
    EXPECT_NEAR(fromIsoText(c.text)->serial, c.serial, 1.0 / 86400);
  }
  // These are refused: an impossible day or month, a two-digit year, hour 24, a blank before or a
  // character after, the day/month/year order and empty text.
  for (const char* bad : {"2004-02-30", "2004-13-01", "04-03-05", "2004-03-05 24:00", " 2004-03-05",
                          "2004-03-05x", "05/03/2004", ""})
    EXPECT_FALSE(fromIsoText(bad).has_value()) << bad;
  // A T and a space separate the date from the time alike, and missing seconds read as zero.
  EXPECT_EQ(fromIsoText("2004-03-05T10:15")->serial, fromIsoText("2004-03-05 10:15:00")->serial);
}

}  // namespace
}  // namespace vordan::db::testing
