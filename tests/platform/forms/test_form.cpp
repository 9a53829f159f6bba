/*
 * Builds a form holding a text box and an OK button, and writes each event the run time calls as
 * "<objectName>.<event>" to the shared log. A click logs the box's text, then runs whenClicked or,
 * when that is empty, unloads the form.
 */
#include "test_form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vordan::forms::testing {

TestForm::TestForm(const char* name, Log& log)
    : Form(name), txtNome(new QLineEdit(this)), cmdOK(new QPushButton("OK", this)), log_(log) {
  txtNome->setObjectName("txtNome");
  cmdOK->setObjectName("cmdOK");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(txtNome);
  layout->addWidget(cmdOK);
  QObject::connect(cmdOK, &QPushButton::clicked, this, [this] { clicked(); });
}

void TestForm::onLoad() { write("Load"); }

void TestForm::onActivate() {
  write("Activate");
  if (whenActivated) whenActivated();
}

void TestForm::onUnload(bool& cancel) {
  write("Unload");
  // The Unload is logged before the refusal is decided, so a refused unload still appears in the
  // log.
  cancel = refuseUnload;
}

void TestForm::write(const std::string& event) {
  log_.push_back(objectName().toStdString() + "." + event);
}

void TestForm::clicked() {
  write("Click " + txtNome->text().toStdString());
  if (whenClicked)
    whenClicked();
  else
    unload();
}

}  // namespace vordan::forms::testing
