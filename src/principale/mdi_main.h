#pragma once
// The program's multiple-document frame. Every activation (re)shows the main window in it.
#include "platform/forms/form.h"

class QMdiArea;

namespace vordan {

class Main;

class MDI_Main : public forms::Form {
 public:
  MDI_Main();
  ~MDI_Main() override;

  QMdiArea& area() { return *area_; }

 protected:
  void onActivate() override;

 private:
  QMdiArea* area_;
};

// The one frame of the run, created on first use.
MDI_Main& cornicePrincipale();
// True once the frame has been shown: the program then lives in its message loop.
bool cornicePrincipaleMostrata();
// Destroys the frame and its windows (at the end of the run, before the application).
void chiudiCornicePrincipale();

}  // namespace vordan
