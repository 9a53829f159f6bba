#pragma once
// The run time's conversions under the Italian regional settings, whatever the Linux
// locale: "," is the decimal separator, "." groups thousands, dates read day/month/year.
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/date.h"
#include "platform/text/variant.h"

namespace vordan::text {

// IsNumeric / CDbl on a text: blanks around, an optional sign, digits, "," once as the
// decimal separator, an optional exponent ("1e3", "1,5E-2"). The run time is loose with
// the thousands separator: a "." anywhere after the first digit is skipped, so "1.234,56"
// is 1234.56, "1.2.3" is 123 and "12.5" is 125 (not 12.5). "" and "abc" are not numbers,
// nor "12,3,4" or ".5". Currency signs, parentheses, trailing signs and &H/&O are not read.
bool IsNumeric(const Variant& value);  // also True for Empty, Booleans and numbers
std::optional<double> parseNumber(std::string_view text);  // nothing also on overflow
double CDbl(const Variant& value);  // error 13 when not a number, 6 on overflow, 94 for Null

// strtod with "." as the decimal point whatever the process's locale: the program's own
// texts (SQL values, record fields, stored amounts) write numbers that way, while Qt sets
// the locale from the environment, so an Italian desktop would read "12.50" as 12.
double strtodC(const char* text, char** end);

// IsDate / CDate on a text, as the run time reads it: numbers joined by "/" or "-" are a
// date, numbers joined by ":" or "." a time ("." is the Italian time separator, so
// "05.03.2004" is not a date). Day/month/year first; when that is no valid date the other
// orders are tried as the run time does ("12/25/2004" is 25/12/2004); two numbers are day
// and month of the current year, or else month and year ("3/2004" is 01/03/2004); a year
// below 30 is 20xx, from 30 to 99 19xx ("04" and "0004" alike). A time alone ("10:15") falls on
// 30/12/1899. Blanks and "," also part numbers, so "12,5" reads as 12 May: ask IsDate
// only where a date is expected. ISO text is no exception: "2004-03-05" reads as
// 3 May 2004 (year, day, month: the first order after day/month/year that keeps the day
// before the month), so database text needs a reader of its own. A Date is a date;
// numbers, Null and Empty are not.
bool IsDate(const Variant& value);
std::optional<Date> parseDate(std::string_view text);
Date CDate(const Variant& value);  // error 13 when not a date, 6 out of range, 94 for Null

// Str: a number as text with "." decimals and up to 15 significant digits, a leading blank
// for non-negative numbers and no "0" before the point (Str(12.5) = " 12.5",
// Str(0.5) = " .5", Str(-3) = "-3").
std::string Str(double value);
// CStr: numbers in the regional form ("12,5", "0,5"), dates as dd/mm/yyyy with the time as
// hh.mm.ss when it is not midnight (a time alone without the date), Booleans
// "Vero"/"Falso", Empty ""; Null raises error 94.
std::string CStr(const Variant& value);
// The shortest text that reads back as the same double, with the given decimal separator,
// without exponent or grouping.
std::string numberText(double value, char decimalSeparator);

// Round: to the given decimals, an exact half going to the even neighbour; "half" is
// judged on the 15-digit decimal form (Round(2.5) = 2, Round(0.125, 2) = 0.12).
// Negative decimals raise error 5.
double Round(double value, int decimals = 0);
// Half away from zero, as amounts in lire are rounded: 290440.5 becomes 290441.
double RoundHalfAway(double value, int decimals = 0);

}  // namespace vordan::text
