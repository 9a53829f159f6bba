#pragma once
// The main window, shown inside the main frame. Its commands come with the main-window
// work; for now it is the bare window the frame shows.
#include "platform/forms/form.h"

namespace vordan {

class MDI_Main;

class Main : public forms::Form {
 public:
  Main();
};

// The one main window of the run, created on first use inside the frame.
Main& finestraPrincipale(MDI_Main& cornice);
void chiudiFinestraPrincipale();

}  // namespace vordan
