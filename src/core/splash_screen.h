#pragma once
// The splash screen: a picture and the version label, shown during start-up.
#include "platform/forms/form.h"

class QLabel;

namespace vordan {

class SplashScreen : public forms::Form {
 public:
  SplashScreen();

  // Shows the one splash screen of the run, modeless.
  static void mostra();
  // Unloads it when it is loaded and destroys it; the caller decides about
  // gSplashVisibile. The start calls it on every way out, so that no splash screen
  // outlives the application.
  static void chiudi();
  // Before a message or a window that the splash screen would cover: unloads it when
  // gSplashVisibile says it is up, and clears the flag.
  static void chiudiSeVisibile();

 protected:
  void onLoad() override;

 private:
  QLabel* LblVer_;
};

}  // namespace vordan
