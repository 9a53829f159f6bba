#include <gtest/gtest.h>

#include "db_fixture.h"
#include "platform/db/iso_date.h"
#include "platform/db/recordset.h"
#include "platform/db/structure.h"

namespace vordan::db::testing {
namespace {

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
      {"Singolo", 1.5, 0},
      {"Singolo", 1e39, errors::NumericOverflow},
      {"Doppio", 1e300, 0},
      {"Doppio", "12,5", errors::ConversionError},
      {"Data", day(38051), 0},
      {"Data", "2004-03-05 10:15:00", 0},
      {"Data", "05/03/2004", errors::ConversionError},
      {"Data", "2004-02-30", errors::ConversionError},
      {"Data", 38051, errors::ConversionError},
      {"SiNo", true, 0},
      {"SiNo", "Sì", errors::ConversionError},
      {"Obbligo", Variant(Null{}), errors::RequiredIsNull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column + " <- case " + std::to_string(&c - cases.data()));
    EXPECT_EQ(insert(c.column, c.value), c.expected);
  }
  // Refused rows were not written.
  const long long accepted = std::count_if(cases.begin(), cases.end(), [](const Case& c) { return c.expected == 0; });
  EXPECT_EQ(f.db.scalar("SELECT count(*) FROM Regole").asInteger(), accepted);
}

TEST_F(JetRules, ValuesAreStoredAsJetReadThem) {
  f.db.execute("INSERT INTO Regole (Obbligo, SiNo, Data, Testo6, Doppio) VALUES ('a', ?1, ?2, ?3, ?4)",
               {true, Date{38051.5}, "", 3});
  f.db.execute("INSERT INTO Regole (Obbligo, SiNo, Data, Testo6) VALUES ('b', ?1, ?2, NULL)", {false, Date{38051}});
  EXPECT_EQ(f.db.scalar("SELECT SiNo FROM Regole WHERE Obbligo = 'a'").asBool(), true);
  EXPECT_EQ(f.db.scalar("SELECT typeof(SiNo) || ':' || SiNo FROM Regole WHERE Obbligo = 'a'").asString(), "integer:-1");
  EXPECT_EQ(f.db.scalar("SELECT SiNo <> 0 FROM Regole WHERE Obbligo = 'b'").asInteger(), 0);
  EXPECT_EQ(f.db.scalar("SELECT '' || Data FROM Regole WHERE Obbligo = 'a'").asString(), "2004-03-05 12:00:00");
  EXPECT_EQ(f.db.scalar("SELECT '' || Data FROM Regole WHERE Obbligo = 'b'").asString(), "2004-03-05");
  EXPECT_EQ(f.db.scalar("SELECT Data FROM Regole WHERE Obbligo = 'b'").asDate().serial, 38051);
  EXPECT_TRUE(f.db.scalar("SELECT Doppio FROM Regole WHERE Obbligo = 'a'").isDouble());
  // Null is not "".
  EXPECT_EQ(f.db.scalar("SELECT Testo6 FROM Regole WHERE Obbligo = 'a'").asString(), "");
  EXPECT_TRUE(f.db.scalar("SELECT Testo6 FROM Regole WHERE Obbligo = 'b'").isNull());
  EXPECT_EQ(f.db.scalar("SELECT count(*) FROM Regole WHERE Testo6 = ''").asInteger(), 1);
}

TEST_F(JetRules, TextComparesWithoutRegardToCaseAlsoInUniqueIndexes) {
  createIndex(f.db, "Regole", {"Unico", {"Obbligo"}, false, true});
  f.db.execute("INSERT INTO Regole (Obbligo) VALUES ('abc')");
  EXPECT_EQ(f.db.scalar("SELECT count(*) FROM Regole WHERE Obbligo = 'ABC'").asInteger(), 1);
  EXPECT_EQ(f.db.scalar("SELECT count(*) FROM Regole WHERE Obbligo LIKE 'aB%'").asInteger(), 1);
  EXPECT_EQ(errorNumber([&] { f.db.execute("INSERT INTO Regole (Obbligo) VALUES ('ABC')"); }),
            errors::DuplicateKey);
}

TEST(IsoDate, DatesAndTimesRoundTripThroughText) {
  struct Case {
    double serial;
    const char* text;
  };
  const Case cases[] = {{38051, "2004-03-05"},          {38051.25, "2004-03-05 06:00:00"},
                        {0, "1899-12-30"},              {-1.25, "1899-12-29 06:00:00"},
                        {2, "1900-01-01"},              {60, "1900-02-28"},
                        {2958465, "9999-12-31"},        {36950.999988, "2001-02-28 23:59:59"},
                        {36951.5, "2001-03-01 12:00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(toIsoText(Date{c.serial}), c.text);
    EXPECT_NEAR(fromIsoText(c.text)->serial, c.serial, 1.0 / 86400);
  }
  for (const char* bad : {"2004-02-30", "2004-13-01", "04-03-05", "2004-03-05 24:00", " 2004-03-05",
                          "2004-03-05x", "05/03/2004", ""})
    EXPECT_FALSE(fromIsoText(bad).has_value()) << bad;
  EXPECT_EQ(fromIsoText("2004-03-05T10:15")->serial, fromIsoText("2004-03-05 10:15:00")->serial);
}

}  // namespace
}  // namespace vordan::db::testing
