/*
 * Binds the field checks to QLineEdit boxes: a date is tested against the box's mask before its
 * text, and the e-mail result is left in the shared gEMailValida flag.
 */
#include "core/controlli_campo_qt.h"

#include <QLineEdit>

#include "core/controlli_campo.h"
#include "core/stato_globale.h"
#include "platform/forms/runtime.h"

namespace vordan {

bool ControllaData(const QLineEdit& box) {
  // A box without a mask skips this test, so its text alone decides.
  if (!box.inputMask().isEmpty() && !box.hasAcceptableInput()) return false;
  return ControllaData(box.text().toStdString());
}

void ControllaEMail(QLineEdit& box) {
  stato().gEMailValida = false;
  const std::string indirizzo = box.text().toStdString();
  const std::string messaggio = indirizzo.empty()
                                    ? "E' indispensabile indicare un indirizzo e-mail."
                                    : VerificaIndirizzoEMail(indirizzo);
  if (messaggio.empty()) {
    stato().gEMailValida = true;
    return;
  }
  forms::MsgBox(messaggio, forms::Buttons::OK, forms::Icon::Information, "Indirizzo e-mail");
  box.setFocus();
}

}  // namespace vordan
