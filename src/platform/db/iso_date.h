#pragma once
// Dates as the database keeps them: ISO text, 'YYYY-MM-DD' for a date alone and
// 'YYYY-MM-DD HH:MM:SS' when the value has a time of day. Text sorts and compares like
// the dates it holds, and any reader sees a date, not a day count.
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/date.h"

namespace vordan::db {

std::string toIsoText(Date date);
// Accepts 'YYYY-MM-DD', optionally followed by ' ' or 'T' and 'HH:MM' or 'HH:MM:SS';
// nothing else (no surrounding blanks, no other layout, no impossible day).
std::optional<Date> fromIsoText(std::string_view text);

}  // namespace vordan::db
