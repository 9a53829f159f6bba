#include "platform/text/date.h"

#include <gtest/gtest.h>

#include "platform/text/clock.h"

namespace vordan {
namespace {

struct PartsCase {
  int y, mo, d, h, mi, s;
  double serial;
};

TEST(Date, SerialsCountDaysFrom30December1899BothWays) {
  const std::vector<PartsCase> cases = {
      {1899, 12, 30, 0, 0, 0, 0.0},
      {1899, 12, 31, 0, 0, 0, 1.0},
      {1899, 12, 29, 6, 0, 0, -1.25},  // before the epoch the time still counts forward
      {1900, 3, 1, 0, 0, 0, 61.0},     // 1900 is no leap year
      {2004, 3, 5, 14, 7, 9, 38051 + (14 * 3600 + 7 * 60 + 9) / 86400.0},
      {2000, 2, 29, 23, 59, 59, 36585 + 86399 / 86400.0},
      {100, 1, 1, 0, 0, 0, -657434.0},
      {9999, 12, 31, 0, 0, 0, 2958465.0},
  };
  for (const auto& c : cases) {
    const auto date = Date::fromParts(c.y, c.mo, c.d, c.h, c.mi, c.s);
    ASSERT_TRUE(date) << c.y << "-" << c.mo << "-" << c.d;
    EXPECT_DOUBLE_EQ(date->serial, c.serial);
    EXPECT_EQ(date->year(), c.y);
    EXPECT_EQ(date->month(), c.mo);
    EXPECT_EQ(date->day(), c.d);
    EXPECT_EQ(date->hour(), c.h);
    EXPECT_EQ(date->minute(), c.mi);
    EXPECT_EQ(date->second(), c.s);
  }
}

TEST(Date, FromPartsRefusesWhatIsNoDate) {
  EXPECT_FALSE(Date::fromParts(2004, 2, 30));
  EXPECT_FALSE(Date::fromParts(2003, 2, 29));
  EXPECT_FALSE(Date::fromParts(2004, 13, 1));
  EXPECT_FALSE(Date::fromParts(2004, 0, 1));
  EXPECT_FALSE(Date::fromParts(2004, 1, 0));
  EXPECT_FALSE(Date::fromParts(99, 12, 31));
  EXPECT_FALSE(Date::fromParts(10000, 1, 1));
  EXPECT_FALSE(Date::fromParts(2004, 1, 1, 24, 0, 0));
  EXPECT_FALSE(Date::fromParts(2004, 1, 1, 0, 60, 0));
  EXPECT_FALSE(Date::fromParts(2004, 1, 1, 0, 0, 60));
}

TEST(Date, DdMmYyyyTextIsReadOnlyInItsExactForm) {
  const auto giorno = parseDdMmYyyy("05/03/2008");
  ASSERT_TRUE(giorno);
  EXPECT_EQ(*giorno, Date::fromParts(2008, 3, 5));
  for (const char* testo : {"5/03/2008", "05-03-2008", "05/03/08", "05/03/2008 ", "0a/03/2008", "30/02/2008",
                            "05/13/2008", "", "2008-03-05"})
    EXPECT_FALSE(parseDdMmYyyy(testo)) << testo;
}

TEST(Date, TimeRoundsToTheNearestSecondIntoTheNextDay) {
  const Date almostMidnight{0.9999999};
  EXPECT_EQ(almostMidnight.day(), 31);
  EXPECT_EQ(almostMidnight.hour(), 0);
  EXPECT_EQ(almostMidnight.second(), 0);
}

TEST(Date, WeekdayStartsOnSunday) {
  EXPECT_EQ(Date::fromParts(2004, 3, 5)->weekday(), 6);    // a Friday
  EXPECT_EQ(Date::fromParts(2004, 3, 7)->weekday(), 1);    // a Sunday
  EXPECT_EQ(Date::fromParts(1899, 12, 30)->weekday(), 7);  // a Saturday
  EXPECT_EQ(Date::fromParts(1899, 12, 24)->weekday(), 1);  // before the epoch
}

TEST(Clock, CanBeReplacedAndRestored) {
  const Date pinned = *Date::fromParts(2004, 3, 5, 14, 7, 9);
  text::setClock([pinned] { return pinned; });
  EXPECT_EQ(text::Now(), pinned);
  EXPECT_EQ(text::Today(), *Date::fromParts(2004, 3, 5));
  text::setClock({});
  EXPECT_GE(text::Now().year(), 2024);
  EXPECT_EQ(text::Today().hour(), 0);
}

}  // namespace
}  // namespace vordan
