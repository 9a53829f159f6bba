#pragma once
// The twin amount boxes of the cost-share forms: every amount is shown in lire and in
// euro, converted at 1936.27 lire per euro. The box of the working currency (gValuta) is
// the one typed in; its twin only shows the converted value, so a change never loops back.
// A widget header: include it from the forms' sources only.
#include <functional>
#include <string_view>

class QLineEdit;

namespace vordan {

// Binds a lire box and its euro twin: the lire box formats itself with `mascheraLire`
// (a text of exactly "0" stays as it is) and, in lire mode, writes the euro twin; the euro
// box formats itself with "###,##0.00" in lire mode and, in euro mode, writes the lire
// twin. `digitabili` adds what the share's own pair has besides: the key filters (digits
// for lire, decimals for euro) and the check of the euro box when it is left in euro mode.
void CollegaImporti(QLineEdit& lire, QLineEdit& euro, const char* mascheraLire,
                    bool digitabili = false);

// Binds a total's lire box to its euro twin: the lire text is formatted
// "###,###,###,###" whatever the working currency and the euro twin follows the formatted
// text, so a total of 0 (which the mask empties) leaves both boxes empty.
void CollegaTotale(QLineEdit& lire, QLineEdit& euro);

// Leaving the euro box in euro mode with some text: a number is formatted "###,##0.00";
// anything else gets "Formato dell'importo non valido" and the focus back.
void VerificaUscitaEuro(QLineEdit& euro);

// Refreshes a pair in euro mode, as the forms do after painting a share: the euro box is
// formatted again and the lire box takes back its own number (formatted by its mask).
// Nothing happens in lire mode.
void RidisegnaImportiEuro(QLineEdit& lire, QLineEdit& euro);

// A cost-share window activated again once its picker (`picker`, as the picker leaves it in
// gFormRitorno) has closed: a cancelled choice runs the window's `annulla`, which then asks
// nothing; a confirmed one empties the share's amount, to be typed afresh. Both hand-off
// variables are emptied. Nothing happens when another window closed.
void RitornoDalPicker(std::string_view picker, QLineEdit& importo,
                      const std::function<void()>& annulla);

}  // namespace vordan
