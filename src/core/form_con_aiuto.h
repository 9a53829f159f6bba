#pragma once
// A window with a help topic: F1 anywhere in it opens that topic of the help file.
#include "platform/forms/form.h"

namespace vordan {

class FormConAiuto : public forms::Form {
 public:
  FormConAiuto(const char* nome, long argomentoAiuto, QWidget* genitore = nullptr);
};

}  // namespace vordan
