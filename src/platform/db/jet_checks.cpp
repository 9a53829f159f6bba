#include "platform/db/jet_checks.h"

namespace vordan::db::detail {

namespace {

constexpr const char* kLargestDouble = "1.7976931348623157e308";

// "+x" has no affinity, so comparing it with an expression of NUMERIC affinity applies
// numeric affinity to it: the comparison holds exactly when the column's affinity would
// turn the value into that number (well-formed numeric text, blanks around allowed).
std::string becomesNumber(const std::string& x) { return "CAST(" + x + " AS NUMERIC) = +" + x; }

std::string finite(const std::string& x) {
  return x + " BETWEEN -" + kLargestDouble + " AND " + kLargestDouble;
}

// An integer, or a real that is a whole number (the column's affinity stores it as an
// integer): both compare equal to their cast, with no function call on this common
// road. Text and large whole reals take the slower road behind it.
std::string wholeNumber(const std::string& x) {
  return "CAST(" + x + " AS INTEGER) = " + x + " OR " + x + " IS NULL OR (" + becomesNumber(x) +
         " AND round(" + x + ") = CAST(" + x + " AS NUMERIC))";
}

// A finite number; text only when it is the number of a finite one.
std::string anyNumber(const std::string& x) {
  return finite(x) + " AND CAST(" + x + " AS REAL) = " + x + " OR " + x + " IS NULL OR typeof(" + x +
         ") = 'text' AND " + becomesNumber(x) + " AND " + finite("CAST(" + x + " AS REAL)");
}

// ISO text of a real day: 'YYYY-MM-DD', optionally ' ' or 'T' and 'HH:MM' or 'HH:MM:SS'.
// julianday() reads the text (and rolls 2004-02-30 over into March, 24:00 into the next
// day); writing it back in the same layout must give the same text. date() alone would
// not do: it gives an impossible day back unchanged. A number is never equal to the
// text written back, so it needs no test of its own.
std::string isoDate(const std::string& x) {
  const std::string day = "julianday(" + x + ")";
  const std::string spaced = "replace(" + x + ", 'T', ' ')";
  return x + " IS NULL OR CASE length(" + x + ") WHEN 10 THEN date(" + day + ") IS " + x +
         " WHEN 16 THEN strftime('%Y-%m-%d %H:%M', " + day + ") IS " + spaced + " WHEN 19 THEN datetime(" +
         day + ") IS " + spaced + " ELSE 0 END";
}

// A number inside [low, high]; the cast serves numeric text. Non-numbers pass (they
// cast to 0, inside every range): the type rule speaks for them.
std::string between(const std::string& x, const char* low, const char* high) {
  const std::string bounds = std::string(" BETWEEN ") + low + " AND " + high;
  return x + bounds + " OR CAST(" + x + " AS REAL)" + bounds;
}

}  // namespace

std::string typeRuleSql(JetType type, const std::string& column) {
  switch (type) {
    case JetType::Boolean: case JetType::Byte: case JetType::Integer: case JetType::Long:
      return wholeNumber(column);
    case JetType::Currency: case JetType::Single: case JetType::Double:
      return anyNumber(column);
    case JetType::DateTime:
      return isoDate(column);
    default:
      return {};
  }
}

std::string rangeRuleSql(JetType type, const std::string& column) {
  switch (type) {
    case JetType::Byte: return between(column, "0", "255");
    case JetType::Integer: return between(column, "-32768", "32767");
    case JetType::Long: return between(column, "-2147483648", "2147483647");
    case JetType::Currency: return between(column, "-922337203685477.5807", "922337203685477.5807");
    case JetType::Single: return between(column, "-3.402823466e38", "3.402823466e38");
    default: return {};
  }
}

}  // namespace vordan::db::detail
