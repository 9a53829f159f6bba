#pragma once
// The windows of subsystems that are not written yet. A command opens one under the name
// of the real window, so its guards, its connection handling and the return to the main
// window all run as they will; the subsystem that brings the real window replaces the call.
#include "platform/forms/form.h"

namespace vordan {

class FormInAttesa : public forms::Form {
 public:
  explicit FormInAttesa(const char* nome);
};

// Shows a FormInAttesa of that name modally and returns when the user has closed it.
void MostraFormInAttesa(const char* nome);

// Shows the one FormInAttesa of that name without modality; it stays until the user
// closes it.
void MostraFormInAttesaSenzaModalita(const char* nome);

}  // namespace vordan
