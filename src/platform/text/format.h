#pragma once
// Format() with the masks the program uses, under the Italian regional settings.
// Number masks: "#" is an optional digit and "0" a required one; "," between digit
// placeholders groups the thousands (written "."), "." is the decimal point (written ",");
// the value is first taken to 15 significant digits, then rounded half away from zero to
// the mask's decimals. With no required integer digit a zero integer part is left out
// (Format(0.5, "###,###.00") = ",50", Format(0, "##,###,###,###") = ""). A value that
// rounds to zero shows no "-". Text before and after the placeholders is copied.
// Date masks (letters in either case): d, dd, m, mm, y (day of the year), yy, yyyy, h, hh,
// n, nn, s, ss; "m"/"mm" after an hour or before seconds are minutes. Other characters are
// copied as they stand (":" and "/" included); "\x" and "..." quote literal text.
// An empty mask gives CStr's text.
#include <string>
#include <string_view>

#include "platform/text/date.h"
#include "platform/text/variant.h"

namespace vordan::text {

// A number mask read once, for many values formatted with it (a column of amounts): each
// value's text is Format(value, mask)'s.
class NumberFormat {
 public:
  explicit NumberFormat(std::string_view mask);
  std::string operator()(double value) const;
  void appendTo(std::string& out, double value) const;  // the same text, added to `out`

 private:
  std::string prefix_;
  std::string suffix_;
  int requiredInteger_ = 0;  // integer digits always shown ("0" placeholders and after)
  bool grouping_ = false;
  bool point_ = false;
  std::string fraction_;  // one '0' or '#' per decimal place
};

// A number with a date mask is formatted as the date of that serial (error 6 outside the
// dates), a date with a number mask as its serial.
std::string Format(double value, std::string_view mask);
std::string Format(const Date& value, std::string_view mask);
// A number or a text that reads as a number is formatted as a number, a date (or a date
// text) as a date; Null and Empty give ""; any other text comes back unchanged.
std::string Format(const Variant& value, std::string_view mask);

}  // namespace vordan::text
