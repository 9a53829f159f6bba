/*
 * Converts between serial dates and ISO text. A serial date counts whole days from the epoch that
 * kSerialEpoch marks and keeps the time of day in the fraction. The conversion passes through day
 * counts from 1970-01-01. toIsoText splits the serial into days and rounded seconds, then turns
 * the shifted day count into a civil date. fromIsoText checks fields at fixed positions, counts
 * the days and applies the time.
 */
#include "platform/db/iso_date.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace vordan::db {

namespace {

// Days between 1970-01-01 and a civil date (proleptic Gregorian calendar).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the previous year and the leap
  // day falls last in the year.
  y -= m <= 2 ? 1 : 0;
  // Floors toward minus infinity, so year -1 falls in era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

Civil civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// The serial day 0 is 30 December 1899.
constexpr std::int64_t kSerialEpoch = -25569;  // daysFromCivil(1899, 12, 30)

bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(std::int64_t y, unsigned m) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly count ASCII digits starting at at. A text that is too short, or any other
// character, fails.
bool readDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::string toIsoText(Date date) {
  // The whole part counts days, the fraction is the time of day whatever the sign (so
  // -1.25 is 29/12/1899 at 06:00), as the run time's dates work.
  double dayPart = std::trunc(date.serial);
  // Only the magnitude of the fraction counts, rounded to whole seconds. For example, 2.5 gives
  // day part 2 and 43200 seconds, printed as 12:00:00.
  auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(date.serial - dayPart) * 86400.0));
  // A fraction within half a second of a whole day rounds to 86400. The day then moves on and the
  // time becomes midnight.
  if (seconds >= 86400) {
    seconds -= 86400;
    dayPart += 1;  // the time rolled over into the next calendar day
  }
  const Civil c = civilFromDays(static_cast<std::int64_t>(dayPart) + kSerialEpoch);
  char buffer[40];
  // Midnight prints the date alone, so a bare date read back by fromIsoText gives the same serial.
  if (seconds == 0) {
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u", static_cast<long long>(c.year),
                  c.month, c.day);
  } else {
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u %02d:%02d:%02d",
                  static_cast<long long>(c.year), c.month, c.day,
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
  }
  return buffer;
}

std::optional<Date> fromIsoText(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Positions are fixed: YYYY-MM-DD, optionally followed by a space or T and then HH:MM or
  // HH:MM:SS. Only lengths 10, 16 and 19 pass.
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!readDigits(text, 0, 4, year) || !readDigits(text, 5, 2, month) ||
      !readDigits(text, 8, 2, day))
    return std::nullopt;
  if (text.size() > 10) {
    if (text[10] != ' ' && text[10] != 'T') return std::nullopt;
    if (text.size() != 16 && text.size() != 19) return std::nullopt;
    if (text[13] != ':' || !readDigits(text, 11, 2, hour) || !readDigits(text, 14, 2, minute))
      return std::nullopt;
    if (text.size() == 19 && (text[16] != ':' || !readDigits(text, 17, 2, second)))
      return std::nullopt;
  }
  // A 29 February passes only when isLeap holds for the year, and a century year must also divide
  // by 400.
  if (month < 1 || month > 12 || day < 1 ||
      static_cast<unsigned>(day) > daysInMonth(year, static_cast<unsigned>(month)))
    return std::nullopt;
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  const std::int64_t days =
      daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kSerialEpoch;
  const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before the epoch the time is subtracted, mirroring toIsoText: day -1 at 06:00 gives -1.25, not
  // -0.75.
  return Date{days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time};
}

}  // namespace vordan::db
