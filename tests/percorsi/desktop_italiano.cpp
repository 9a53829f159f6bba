// The roads run as the users' desktops do: in Italian. Qt takes the process's locale from
// the environment when the application starts, before any test, and with it the C
// library's way of writing numbers ("12,5"), which a library writing a file may follow: so
// an Italian locale, where the machine has one, goes into the environment before main.
#include <clocale>
#include <cstdlib>

namespace {

[[maybe_unused]] const bool kDesktopItaliano = [] {
  const locale_t italiano = newlocale(LC_ALL_MASK, "it_IT.UTF-8", static_cast<locale_t>(0));
  if (italiano == static_cast<locale_t>(0)) return false;
  freelocale(italiano);
  setenv("LANG", "it_IT.UTF-8", 1);
  setenv("LC_ALL", "it_IT.UTF-8", 1);
  return true;
}();

}  // namespace
