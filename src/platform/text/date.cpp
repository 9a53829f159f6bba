#include "platform/text/date.h"

#include <cmath>

namespace vordan {
namespace {

// Days from 01/01/1970 in the proleptic Gregorian calendar (H. Hinnant's algorithm).
constexpr long long daysFromCivil(long long y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  long long year;
  int month;
  int day;
};

constexpr Civil civilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

constexpr long long kEpoch = daysFromCivil(1899, 12, 30);

// The serial split into a day number (days since the epoch) and whole seconds of the day.
struct Split {
  long long days;
  long long seconds;
};

Split split(double serial) {
  if (!std::isfinite(serial)) return {0, 0};
  const double whole = std::trunc(serial);
  long long seconds = std::llround(std::fabs(serial - whole) * 86400.0);
  auto days = static_cast<long long>(whole);
  if (seconds >= 86400) {  // 23:59:59.6 rounds into the next calendar day
    seconds -= 86400;
    days += 1;
  }
  return {days, seconds};
}

Civil civilOf(double serial) { return civilFromDays(split(serial).days + kEpoch); }

}  // namespace

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool isValidDate(int year, int month, int day) {
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  return day <= daysInMonth(year, month);
}

std::optional<Date> Date::fromParts(int year, int month, int day, int hour, int minute,
                                    int second) {
  if (!isValidDate(year, month, day)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  const auto days = static_cast<double>(daysFromCivil(year, month, day) - kEpoch);
  const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
  return Date{days < 0 ? days - time : days + time};
}

int Date::year() const { return static_cast<int>(civilOf(serial).year); }
int Date::month() const { return civilOf(serial).month; }
int Date::day() const { return civilOf(serial).day; }
int Date::hour() const { return static_cast<int>(split(serial).seconds / 3600); }
int Date::minute() const { return static_cast<int>(split(serial).seconds / 60 % 60); }
int Date::second() const { return static_cast<int>(split(serial).seconds % 60); }

int Date::weekday() const {
  // Day 0 (30/12/1899) was a Saturday.
  const long long d = split(serial).days;
  return static_cast<int>(((d % 7 + 7) % 7 + 6) % 7) + 1;
}

std::optional<Date> parseDdMmYyyy(std::string_view text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t count) {
    int n = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      n = n * 10 + (text[i] - '0');
    }
    return n;
  };
  const int day = number(0, 2), month = number(3, 2), year = number(6, 4);
  if (day < 0 || month < 0 || year < 0) return std::nullopt;
  return Date::fromParts(year, month, day);
}

}  // namespace vordan
