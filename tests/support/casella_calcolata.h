#pragma once
// A box that shows an amount its form computes, met as a user meets it: a click puts the
// focus there, whatever is typed next changes no box of the form, and the Tab key passes it
// by. The form must be shown and active (the test executable links Qt6::Test).
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/form.h"

namespace vordan::prova {

inline std::vector<std::string> testiDelleCaselle(const forms::Form& f) {
  std::vector<std::string> testi;
  for (const QLineEdit* b : f.findChildren<QLineEdit*>())
    testi.push_back(b->objectName().toStdString() + "=" + b->text().toStdString());
  return testi;
}

inline void verificaCasellaCalcolata(forms::Form& f, const char* nome) {
  QLineEdit* box = f.control<QLineEdit>(nome);
  ASSERT_NE(box, nullptr) << nome;
  EXPECT_TRUE(box->isReadOnly()) << nome;
  EXPECT_EQ(box->focusPolicy(), Qt::ClickFocus) << nome << ": taken by a click, not by Tab";
  if (!box->isEnabled() || !box->isVisible()) return;  // out of reach of the mouse
  QTest::mouseClick(box, Qt::LeftButton);
  ASSERT_EQ(f.focusWidget(), box) << nome;
  // Leaving the box before may have rounded it: the texts count from the click on.
  const std::vector<std::string> prima = testiDelleCaselle(f);
  QTest::keyClick(f.focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(f.focusWidget(), QStringLiteral("120,00"));
  QTest::keyClick(f.focusWidget(), Qt::Key_Backspace);
  EXPECT_EQ(testiDelleCaselle(f), prima) << nome;
}

}  // namespace vordan::prova
