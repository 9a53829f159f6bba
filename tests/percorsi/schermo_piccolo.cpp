// The desktop of a user on a 1280x1024 screen at the dots per inch its settings file gives:
// 144 for one who chose a large font (every text half as large again) or 96. Its pixels
// stay the screen's (no scaling of the whole desktop). Qt reads the platform when the
// application starts, before any test: the settings go into the environment before main.
#include <cstdlib>

namespace {

[[maybe_unused]] const bool kSchermoPiccolo = [] {
  setenv("QT_QPA_PLATFORM", "offscreen:configfile=" SCHERMO_PICCOLO_JSON, 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  return true;
}();

}  // namespace
