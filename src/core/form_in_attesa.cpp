#include "core/form_in_attesa.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QPointer>
#include <map>
#include <string>

#include "platform/forms/runtime.h"

namespace vordan {

FormInAttesa::FormInAttesa(const char* nome) : Form(nome) {
  setWindowTitle(QString::fromLatin1(nome));
  auto* layout = new QVBoxLayout(this);
  auto* avviso = new QLabel(QStringLiteral("Funzione non ancora disponibile."), this);
  avviso->setAlignment(Qt::AlignCenter);
  layout->addWidget(avviso);
  resize(360, 160);
}

void MostraFormInAttesa(const char* nome) {
  FormInAttesa form(nome);
  forms::runTime().showModal(form);
}

void MostraFormInAttesaSenzaModalita(const char* nome) {
  // One window per name while it is open, as a form loaded by name is one instance; it
  // goes away when the user closes it.
  static std::map<std::string, QPointer<FormInAttesa>> aperte;
  QPointer<FormInAttesa>& form = aperte[nome];
  if (!form) {
    form = new FormInAttesa(nome);
    QObject::connect(form, &forms::Form::unloaded, form, &QObject::deleteLater);
  }
  forms::runTime().showModeless(*form);
}

}  // namespace vordan
