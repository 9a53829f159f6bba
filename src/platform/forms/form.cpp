#include "platform/forms/form.h"

#include <QCloseEvent>

#include "platform/forms/runtime.h"

namespace vordan::forms {

Form::Form(const char* name, QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(name));
}

Form::~Form() {
  if (hasRunTime()) runTime().forget(*this);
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
