#pragma once
// The start-up form. Its Load handler is the start-up road: from the program's start to
// the main frame. The road never shows the form itself; other steps use its waiting
// panel as their progress window.
#include "platform/forms/form.h"

class QFrame;
class QLabel;

namespace vordan {

class Avvio : public forms::Form {
 public:
  Avvio();

 protected:
  void onLoad() override;

 private:
  QFrame* Panel_Attesa_;
  QLabel* lblTitolo_;
};

// True once the road has shown the main frame: the program then lives in its message
// loop; otherwise the road has ended the run.
bool cornicePrincipaleMostrata();

}  // namespace vordan
