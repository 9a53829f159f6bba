#pragma once
// Internal to the text module: a number read from text, telling a text that is no number
// (error 13) from a number too large for a double (error 6).
#include <string_view>

namespace vordan::text {

struct NumberReading {
  enum class Status { Ok, NotANumber, Overflow };
  Status status;
  double value;
};

NumberReading readNumber(std::string_view text);

}  // namespace vordan::text
