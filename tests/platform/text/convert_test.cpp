#include "platform/text/convert.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <optional>

#include "platform/text/clock.h"
#include "run_time_error_matcher.h"

namespace vordan::text {
namespace {

TEST(ParseNumber, ReadsItalianNumbersAsTheRunTimeDoes) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  const std::vector<Case> cases = {
      {"1.234,56", 1234.56},
      {"12,5", 12.5},
      {"-3", -3.0},
      {" 7 ", 7.0},
      {"+4", 4.0},
      {"1e3", 1000.0},
      {"1,5E-2", 0.015},
      {"0,5", 0.5},
      {",5", 0.5},
      {"- 5", -5.0},
      {"1.234.567", 1234567.0},
      {"000042", 42.0},
      {"1e-400", 0.0},
      // "." is the thousands separator, and the run time skips it wherever it stands
      // after the first digit: "12.5" is one hundred and twenty-five.
      {"12.5", 125.0},
      {"1.2.3", 123.0},
      {"12.", 12.0},
      {"1,2.5", 1.25},
      // Not numbers.
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {".5", std::nullopt},
      {"12,3,4", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"12a", std::nullopt},
      {"--3", std::nullopt},
      {"1 2", std::nullopt},
      {"-", std::nullopt},
      {",", std::nullopt},
      {"5-", std::nullopt},
      {"(5)", std::nullopt},
      {"e5", std::nullopt},
      {"1e400", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseNumber(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(IsNumeric(Variant(c.text)), c.expected.has_value()) << '"' << c.text << '"';
  }
}

TEST(CDbl, ConvertsVariantsAndRaisesTheRunTimesErrors) {
  EXPECT_EQ(CDbl(Variant("1.234,5")), 1234.5);
  EXPECT_EQ(CDbl(Variant()), 0.0);
  EXPECT_EQ(CDbl(Variant(true)), -1.0);
  EXPECT_EQ(CDbl(Variant(42)), 42.0);
  EXPECT_EQ(CDbl(Variant(*Date::fromParts(2004, 3, 5))), 38051.0);
  EXPECT_RUNTIME_ERROR(CDbl(Variant("")), errors::TypeMismatch);
  EXPECT_RUNTIME_ERROR(CDbl(Variant("abc")), errors::TypeMismatch);
  EXPECT_RUNTIME_ERROR(CDbl(Variant("1e400")), errors::Overflow);
  EXPECT_RUNTIME_ERROR(CDbl(Variant(Null{})), errors::InvalidUseOfNull);

  EXPECT_TRUE(IsNumeric(Variant()));
  EXPECT_TRUE(IsNumeric(Variant(false)));
  EXPECT_FALSE(IsNumeric(Variant(Null{})));
  EXPECT_FALSE(IsNumeric(Variant(*Date::fromParts(2004, 3, 5))));
}

TEST(Round, HalvesGoToEvenOnTheDecimalFormAndAwayWhenAsked) {
  struct Case {
    double value;
    int decimals;
    double even;
    double away;
  };
  const std::vector<Case> cases = {
      {2.5, 0, 2.0, 3.0},
      {3.5, 0, 4.0, 4.0},
      {-2.5, 0, -2.0, -3.0},
      {-0.5, 0, 0.0, -1.0},
      {0.4, 0, 0.0, 0.0},
      {290440.5, 0, 290440.0, 290441.0},
      {0.125, 2, 0.12, 0.13},
      {0.135, 2, 0.14, 0.14},
      {2.345, 2, 2.34, 2.35},  // stored as 2.34499999..., a half in its 15-digit form
      {1.005, 2, 1.0, 1.01},
      {2.675, 2, 2.68, 2.68},
      {1234.5678, 2, 1234.57, 1234.57},
      {0.1 + 0.2, 2, 0.3, 0.3},
      {999.995, 2, 1000.0, 1000.0},
      {1e20, 2, 1e20, 1e20},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Round(c.value, c.decimals), c.even) << c.value << " to " << c.decimals;
    EXPECT_EQ(RoundHalfAway(c.value, c.decimals), c.away) << c.value << " to " << c.decimals;
  }
  EXPECT_FALSE(std::signbit(Round(-0.4)));
  EXPECT_RUNTIME_ERROR(Round(1.5, -1), errors::InvalidProcedureCall);
}

TEST(Str, WritesPointDecimalsWithALeadingBlankAndNoLeadingZero) {
  const std::vector<std::pair<double, const char*>> cases = {
      {12.5, " 12.5"},
      {-3.0, "-3"},
      {0.0, " 0"},
      {-0.0, " 0"},
      {100.0, " 100"},
      {0.5, " .5"},
      {-0.5, "-.5"},
      {0.1 + 0.2, " .3"},
      {1234567.125, " 1234567.125"},
      {123456789012345.0, " 123456789012345"},
      {1234567890123456.0, " 1.23456789012346E+15"},
      {0.0001, " .0001"},
      {0.00001, " 1E-05"},
      {-1.5e-7, "-1.5E-07"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(Str(value), expected) << value;
}

TEST(CStr, WritesTheRegionalForm) {
  const Date date = *Date::fromParts(2004, 3, 5);
  const std::vector<std::pair<Variant, const char*>> cases = {
      {12.5, "12,5"},
      {0.5, "0,5"},
      {-1234.5, "-1234,5"},
      {0.1 + 0.2, "0,3"},
      {1.5e-7, "1,5E-07"},
      {42, "42"},
      {true, "Vero"},
      {false, "Falso"},
      {Variant(), ""},
      {"abc", "abc"},
      {date, "05/03/2004"},
      {*Date::fromParts(2004, 3, 5, 14, 7, 9), "05/03/2004 14.07.09"},
      {*Date::fromParts(1899, 12, 30, 10, 15, 0), "10.15.00"},
      {Date{}, "00.00.00"},
      {*Date::fromParts(1899, 12, 31), "31/12/1899"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(CStr(value), expected) << expected;
  EXPECT_RUNTIME_ERROR(CStr(Variant(Null{})), errors::InvalidUseOfNull);
}

TEST(NumberText, IsTheShortestExactText) {
  EXPECT_EQ(numberText(0.1 + 0.2, '.'), "0.30000000000000004");
  EXPECT_EQ(numberText(12.5, ','), "12,5");
  EXPECT_EQ(numberText(-3.0, '.'), "-3");
  EXPECT_EQ(numberText(-0.0, '.'), "0");
  EXPECT_EQ(numberText(1e21, '.'), "1000000000000000000000");
}

class ParseDate : public ::testing::Test {
 protected:
  void SetUp() override {
    setClock([] { return *Date::fromParts(2011, 6, 15, 9, 30, 0); });
  }
  void TearDown() override { setClock({}); }
};

TEST_F(ParseDate, ReadsDatesAndTimesAsTheRunTimeDoes) {
  struct Case {
    const char* text;
    std::optional<Date> expected;
  };
  const auto at = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return Date::fromParts(y, mo, d, h, mi, s);
  };
  const std::vector<Case> cases = {
      {"05/03/2004", at(2004, 3, 5)},
      {"5/3/2004", at(2004, 3, 5)},
      {"05-03-2004", at(2004, 3, 5)},
      {"  05/03/2004 ", at(2004, 3, 5)},
      {"29/02/2004", at(2004, 2, 29)},
      {"31/12/1899", at(1899, 12, 31)},
      {"05/03/04", at(2004, 3, 5)},
      {"05/03/29", at(2029, 3, 5)},
      {"05/03/30", at(1930, 3, 5)},
      {"05/03/99", at(1999, 3, 5)},
      {"10:15", at(1899, 12, 30, 10, 15)},
      {"10.15.30", at(1899, 12, 30, 10, 15, 30)},
      {"00.00.00", Date{}},
      {"05/03/2004 14:07:09", at(2004, 3, 5, 14, 7, 9)},
      {"05/03/2004 14.07.09", at(2004, 3, 5, 14, 7, 9)},  // CStr's own form reads back
      {"05/03/2004 14:07", at(2004, 3, 5, 14, 7)},
      // What the run time also accepts: the other orders when day/month/year is no date,
      // two numbers as day and month of this year or as month and year.
      {"12/25/2004", at(2004, 12, 25)},
      {"3/4", at(2011, 4, 3)},
      {"12,5", at(2011, 5, 12)},
      {"3/2004", at(2004, 3, 1)},
      {"2004-03-05", at(2004, 5, 3)},  // year, day, month: not ISO
      // Not dates.
      {"30/02/2004", std::nullopt},
      {"29/02/2003", std::nullopt},
      {"31/04/2004", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"__/__/____", std::nullopt},
      {"05.03.2004", std::nullopt},  // "." joins the numbers of a time
      {"5", std::nullopt},
      {"05/03/2004 25:00", std::nullopt},
      {"10:60", std::nullopt},
      {"05/03/10000", std::nullopt},
      {"1/2/3/4", std::nullopt},
      {"05/03/", std::nullopt},
      {"/05/03", std::nullopt},
      {"10:", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseDate(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(IsDate(Variant(c.text)), c.expected.has_value()) << '"' << c.text << '"';
  }
}

TEST_F(ParseDate, CDateConvertsVariantsAndRaisesTheRunTimesErrors) {
  EXPECT_EQ(CDate(Variant("05/03/2004")), *Date::fromParts(2004, 3, 5));
  EXPECT_EQ(CDate(Variant(38051.5)), *Date::fromParts(2004, 3, 5, 12));
  EXPECT_EQ(CDate(Variant()), Date{});
  EXPECT_RUNTIME_ERROR(CDate(Variant("abc")), errors::TypeMismatch);
  EXPECT_RUNTIME_ERROR(CDate(Variant(1e10)), errors::Overflow);
  EXPECT_RUNTIME_ERROR(CDate(Variant(Null{})), errors::InvalidUseOfNull);

  EXPECT_TRUE(IsDate(Variant(Date{})));
  EXPECT_FALSE(IsDate(Variant(38051)));
  EXPECT_FALSE(IsDate(Variant(Null{})));
  EXPECT_FALSE(IsDate(Variant()));
}

}  // namespace
}  // namespace vordan::text

// The program's own texts write numbers with "." as the decimal point; an Italian desktop
// (where Qt sets the locale from the environment) must read them the same.
TEST(StrtodC, ReadsTheDecimalPointWhateverTheProcessLocale) {
  const std::string prima = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "it_IT.UTF-8") == nullptr)
    GTEST_SKIP() << "no it_IT.UTF-8 locale here";
  char* fine = nullptr;
  const char* testo = "12.50#";
  const double letto = vordan::text::strtodC(testo, &fine);
  const double locale = std::strtod(testo, nullptr);
  std::setlocale(LC_NUMERIC, prima.c_str());
  EXPECT_DOUBLE_EQ(letto, 12.5);
  EXPECT_EQ(fine, testo + 5);
  EXPECT_DOUBLE_EQ(locale, 12.0);  // what the locale-bound reader made of it
}
