#pragma once
// What a test does to a form's controls, as the user would: type into a text box, click a
// button. A control that is not there fails the test.
#include <QAbstractButton>
#include <QLineEdit>
#include <string>

#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace vordan::prova {

inline void scrivi(forms::Form& f, const char* nome, const std::string& testo) {
  QLineEdit* box = f.control<QLineEdit>(nome);
  ASSERT_NE(box, nullptr) << nome;
  box->setText(forms::toQt(testo));
}

inline void clicca(forms::Form& f, const char* nome) {
  QAbstractButton* pulsante = f.control<QAbstractButton>(nome);
  ASSERT_NE(pulsante, nullptr) << nome;
  pulsante->click();
}

}  // namespace vordan::prova
