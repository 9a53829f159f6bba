#pragma once
// A date-time as the run time keeps it: days since 30/12/1899, the fraction being the
// time of day. Date arithmetic (adding days, differences) is arithmetic on the serial.
// Before 30/12/1899 the serial is negative and its fraction still counts the time forward
// (-1.25 is 29/12/1899 at 06:00), as in the run time. Years 100 to 9999.
#include <compare>
#include <optional>
#include <string_view>

namespace vordan {

struct Date {
  double serial = 0.0;

  // Nothing when a part is out of range (30/02, 24:00, year 99, ...).
  static std::optional<Date> fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                       int second = 0);
  // Components, the time rounded to the nearest second.
  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  int weekday() const;  // 1 = Sunday ... 7 = Saturday

  auto operator<=>(const Date&) const = default;
};

bool isValidDate(int year, int month, int day);  // year 100 to 9999

// A date written "dd/mm/yyyy" with exactly two, two and four digits; nothing for any other
// text or for a day that does not exist.
std::optional<Date> parseDdMmYyyy(std::string_view text);
int daysInMonth(int year, int month);            // month 1 to 12, any year

// The serials of 01/01/100 and of 31/12/9999 at 23:59:59: a Date outside them is an overflow.
inline constexpr double kMinDateSerial = -657434.0;
inline constexpr double kMaxDateSerial = 2958465.99999;

}  // namespace vordan
