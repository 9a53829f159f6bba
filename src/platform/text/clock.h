#pragma once
// The program's "now". Tests replace the clock to pin dates and times.
#include <functional>

#include "platform/text/date.h"

namespace vordan::text {

Date Now();    // local date and time, to the second
Date Today();  // Now() without its time
// Replaces the clock; an empty function restores the system clock.
void setClock(std::function<Date()> clock);

}  // namespace vordan::text
