#pragma once
// Numbers that a library formats through the C library's printf ("%g") written with "."
// as the decimal point whatever locale the process took from the desktop: Qt sets it from
// the environment at start, and on an Italian desktop such a library would write "12,5"
// into a file whose format wants "12.5". For as long as it lives, this thread formats and
// reads numbers in the "C" locale; the rest of the locale, and other threads, stay as
// they are.
#include <clocale>

namespace vordan::text {

class CNumericScope {
 public:
  CNumericScope();
  ~CNumericScope();
  CNumericScope(const CNumericScope&) = delete;
  CNumericScope& operator=(const CNumericScope&) = delete;

 private:
  locale_t numeric_;
  locale_t previous_;
};

}  // namespace vordan::text
