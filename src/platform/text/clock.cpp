#include "platform/text/clock.h"

#include <cmath>
#include <ctime>
#include <mutex>

namespace vordan::text {
namespace {

std::mutex gMutex;
std::function<Date()> gClock;

Date systemNow() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const auto now = Date::fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                   local.tm_hour, local.tm_min,
                                   local.tm_sec > 59 ? 59 : local.tm_sec);  // leap second
  return now.value_or(Date{});
}

}  // namespace

Date Now() {
  std::function<Date()> clock;
  {
    std::lock_guard lock(gMutex);
    clock = gClock;
  }
  return clock ? clock() : systemNow();
}

Date Today() { return Date{std::trunc(Now().serial)}; }

void setClock(std::function<Date()> clock) {
  std::lock_guard lock(gMutex);
  gClock = std::move(clock);
}

}  // namespace vordan::text
