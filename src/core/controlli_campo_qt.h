#pragma once
// The field checks bound to a QLineEdit (a widget header: include it from forms only).
class QLineEdit;

namespace vordan {

// The date typed into a box with the input mask "99/99/9999" (or a plain box): False while
// the mask is not filled in, otherwise ControllaData on its text.
bool ControllaData(const QLineEdit& box);

// Checks the address in the box: gEMailValida becomes False, and True only when the
// address keeps every rule; otherwise the rule's message is shown (title "Indirizzo
// e-mail") and the focus goes back to the box. An empty box has a message of its own.
void ControllaEMail(QLineEdit& box);

}  // namespace vordan
