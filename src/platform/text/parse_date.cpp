// Reading a date or a time from text the way the run time does under the Italian settings
// (day/month/year order). The text is cut into up to six numbers; a number followed by ":"
// or "." belongs to the time, the others to the date. The date's numbers are tried in the
// regional order first and then in the other orders the run time accepts.
#include <array>

#include "platform/text/clock.h"
#include "platform/text/convert.h"

namespace vordan::text {
namespace {

constexpr int kMaxFields = 6;

struct Fields {
  std::array<long, kMaxFields> value{};
  std::array<bool, kMaxFields> timeSeparator{};  // the number is followed by ":" or "."
  int count = 0;
};

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool tokenize(std::string_view text, Fields& f) {
  int dateSeparators = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    const bool last = i + 1 == n;
    if (isAsciiDigit(c)) {
      if (f.count == kMaxFields) return false;
      long v = 0;
      for (; i < n && isAsciiDigit(text[i]); ++i) {
        if (v < 1000000) v = v * 10 + (text[i] - '0');  // large enough to stay invalid
      }
      --i;
      f.value[static_cast<std::size_t>(f.count++)] = v;
    } else if (c == ':' || c == '.') {
      if (f.count == 0 || last) return false;
      f.timeSeparator[static_cast<std::size_t>(f.count - 1)] = true;
    } else if (c == '/' || c == '-') {
      if (++dateSeparators > 2 || f.count == 0 || last) return false;
    } else if (c == ',') {
      if (last) return false;
    } else if (c != ' ' && c != '\t') {
      return false;
    }
  }
  return f.count >= 2;
}

struct Layout {
  int dateOffset = 0;  // index of the first date number
  int dateCount = 0;   // 0, 2 or 3 date numbers
  long hour = 0, minute = 0, second = 0;
};

// Which numbers are the time and which the date, from the pattern of time separators.
bool layoutOf(const Fields& f, Layout& l) {
  int pattern = 0;
  for (int i = 0; i < 5; ++i) {
    if (f.timeSeparator[static_cast<std::size_t>(i)]) pattern |= 1 << i;
  }
  const auto& v = f.value;
  const int n = f.count;
  switch (pattern) {
    case 0x0:  // date only: D D or D D D
      if (n > 3) return false;
      l = {0, n, 0, 0, 0};
      return true;
    case 0x1:  // h:m, then optionally a date
      if (n != 2 && n != 4 && n != 5) return false;
      l = {2, n - 2, v[0], v[1], 0};
      return true;
    case 0x3:  // h:m:s, then optionally a date
      if (n != 3 && n != 5 && n != 6) return false;
      l = {3, n - 3, v[0], v[1], v[2]};
      return true;
    case 0x4:  // D D h:m
      if (n != 4) return false;
      l = {0, 2, v[2], v[3], 0};
      return true;
    case 0x8:  // D D D h:m
      if (n != 5) return false;
      l = {0, 3, v[3], v[4], 0};
      return true;
    case 0xC:  // D D h:m:s
      if (n != 5) return false;
      l = {0, 2, v[2], v[3], v[4]};
      return true;
    case 0x18:  // D D D h:m:s
      l = {0, 3, v[3], v[4], v[5]};
      return true;
    default:
      return false;
  }
}

// The year is still as written (4 for 2004): its leap-ness is the same.
bool validMonthDay(long day, long month, long year) {
  if (day < 1 || month < 1 || month > 12) return false;
  return day <= daysInMonth(static_cast<int>(year), static_cast<int>(month));
}

enum Order : unsigned { MDY = 1, YMD = 2, YDM = 4, DMY = 8, MYD = 16 };

struct DayMonthYear {
  long day, month, year;
};

// Tries the orders in `all` as the run time does for a day/month/year locale: the regional
// order first, then the orders that keep the day before the month, then any.
bool tryOrders(unsigned all, long v1, long v2, long v3, DayMonthYear& out) {
  for (int attempt = 0; all != 0; ++attempt) {
    unsigned tries = attempt == 0 ? (all & DMY) : attempt == 1 ? (all & ~(MDY | YMD | MYD)) : all;
    if (tries & MDY) {
      if (validMonthDay(v2, v1, v3)) return out = {v2, v1, v3}, true;
      all &= ~MDY;
    }
    if (tries & YMD) {
      if (validMonthDay(v3, v2, v1)) return out = {v3, v2, v1}, true;
      all &= ~YMD;
    }
    if (tries & YDM) {
      if (validMonthDay(v2, v3, v1)) return out = {v2, v3, v1}, true;
      all &= ~YDM;
    }
    if (tries & DMY) {
      if (validMonthDay(v1, v2, v3)) return out = {v1, v2, v3}, true;
      all &= ~DMY;
    }
    if (tries & MYD) {
      if (validMonthDay(v3, v1, v2)) return out = {v3, v1, v2}, true;
      all &= ~MYD;
    }
  }
  return false;
}

bool dateOf(const Fields& f, const Layout& l, DayMonthYear& out) {
  if (l.dateCount == 0) {
    out = {30, 12, 1899};
    return true;
  }
  const auto at = [&](int i) { return f.value[static_cast<std::size_t>(l.dateOffset + i)]; };
  const long v1 = at(0);
  const long v2 = at(1);
  if (l.dateCount == 3) return tryOrders(MDY | DMY | YMD | YDM, v1, v2, at(2), out);
  // Two numbers: day and month of this year, else month and year (the 1st of the month).
  if (tryOrders(MDY | DMY, v1, v2, Today().year(), out)) return true;
  return tryOrders(YMD | MYD, v1, v2, 1, out);
}

long fullYear(long y) { return y < 30 ? 2000 + y : y < 100 ? 1900 + y : y; }

}  // namespace

std::optional<Date> parseDate(std::string_view text) {
  Fields fields;
  Layout layout;
  DayMonthYear dmy{};
  if (!tokenize(text, fields) || !layoutOf(fields, layout) || !dateOf(fields, layout, dmy)) {
    return std::nullopt;
  }
  if (layout.hour > 23 || layout.minute > 59 || layout.second > 59) return std::nullopt;
  const long year = fullYear(dmy.year);
  if (year > 9999) return std::nullopt;
  return Date::fromParts(static_cast<int>(year), static_cast<int>(dmy.month),
                         static_cast<int>(dmy.day), static_cast<int>(layout.hour),
                         static_cast<int>(layout.minute), static_cast<int>(layout.second));
}

}  // namespace vordan::text
