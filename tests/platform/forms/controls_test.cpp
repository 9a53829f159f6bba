// The control factory: controls named and captioned as asked, text crossing between the
// program's UTF-8 and Qt intact.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/forms/controls.h"

namespace vordan::forms {
namespace {

TEST(Controls, TextCrossesBetweenUtf8AndQtIntact) {
  for (const std::string text : {"", "Modalità", "Sì, perché € 10", "Straße\tß"}) {
    EXPECT_EQ(fromQt(toQt(text)), text);
    EXPECT_EQ(toQt(text).size(), QString::fromUtf8(text.c_str()).size()) << text;
  }
  // A view into a longer text ends where the view ends.
  const std::string_view sentence = "Sì, grazie";
  EXPECT_EQ(toQt(sentence.substr(0, 3)), QString::fromUtf8("Sì"));
}

TEST(Controls, EachControlIsAChildFoundByItsNameWithItsCaption) {
  QWidget form;
  newLabel(&form, "lblModalita", "Modalità di funzionamento");
  newButton(&form, "cmdOK", "Sì");
  newCheckBox(&form, "ckCambia", "Cambia colore");
  newOption(&form, "OptValuta(1)", "Euro");
  newGroupBox(&form, "Frame1", "Visualizzazione");
  newTextBox(&form, "txtEmail");
  QComboBox* list = newComboBox(&form, "cmbAnnoGest");

  auto caption = [&](auto* control) { return control ? fromQt(control->text()) : "<none>"; };
  EXPECT_EQ(caption(form.findChild<QLabel*>("lblModalita")), "Modalità di funzionamento");
  EXPECT_EQ(caption(form.findChild<QPushButton*>("cmdOK")), "Sì");
  EXPECT_EQ(caption(form.findChild<QCheckBox*>("ckCambia")), "Cambia colore");
  EXPECT_EQ(caption(form.findChild<QRadioButton*>("OptValuta(1)")), "Euro");
  EXPECT_EQ(caption(form.findChild<QLineEdit*>("txtEmail")), "");
  ASSERT_NE(form.findChild<QGroupBox*>("Frame1"), nullptr);
  EXPECT_EQ(fromQt(form.findChild<QGroupBox*>("Frame1")->title()), "Visualizzazione");
  EXPECT_EQ(form.findChild<QComboBox*>("cmbAnnoGest"), list);
  EXPECT_EQ(list->sizeAdjustPolicy(), QComboBox::AdjustToContents);
}

}  // namespace
}  // namespace vordan::forms
