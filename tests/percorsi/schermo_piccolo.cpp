// The desktop of a user who chose a large font on a small screen: one 1280x1024 screen at
// 144 dots per inch, whose pixels stay the screen's (no scaling of the whole desktop), so
// every text is half as large again. Qt reads the platform when the application starts,
// before any test: the settings go into the environment before main.
#include <cstdlib>

namespace {

[[maybe_unused]] const bool kSchermoPiccolo = [] {
  setenv("QT_QPA_PLATFORM", "offscreen:configfile=" SCHERMO_PICCOLO_JSON, 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  return true;
}();

}  // namespace
