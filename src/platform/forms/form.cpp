#include "platform/forms/form.h"

#include <QCloseEvent>

#include "platform/forms/runtime.h"

namespace vordan::forms {

Form::Form(const char* name, QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(name));
}

namespace {
// A dynamic property: it lives in the QObject part, which outlasts the Form part.
constexpr char kDying[] = "vordanFormDying";
}  // namespace

Form::~Form() {
  setProperty(kDying, true);
  if (hasRunTime()) runTime().forget(*this);
}

bool inDyingForm(const QWidget& control) {
  for (const QWidget* w = &control; w != nullptr; w = w->parentWidget())
    if (w->property(kDying).toBool()) return true;
  return false;
}

void Form::load() {
  if (loaded_) return;
  // Loaded while its Load runs, so that the handler may unload the form again.
  loaded_ = true;
  try {
    onLoad();
  } catch (...) {
    loaded_ = false;
    throw;
  }
}

bool Form::unload() {
  if (!loaded_) return true;
  bool cancel = false;
  onUnload(cancel);
  if (cancel) return false;
  loaded_ = false;
  hide();
  if (hasRunTime()) runTime().forget(*this);
  emit unloaded();
  return true;
}

void Form::closeEvent(QCloseEvent* event) {
  if (unload())
    event->accept();
  else
    event->ignore();
}

}  // namespace vordan::forms
