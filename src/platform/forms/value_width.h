#pragma once
// How wide a box or a drop-down list must be to show a value whole: the text measured in
// the control's own font, plus the room its style takes around the text (frame, margins,
// the list's arrow), asked of the style for the control as it is. Fixed pixel widths do not
// follow a larger font or a higher dpi; these do. Only for widget code.
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace vordan::forms {

// A box limited to at most this many characters holds a code, a date or an amount, which
// must show whole; a longer limit is that of a free text, which the box scrolls.
inline constexpr int maxWholeLength = 20;

// The width `box` needs to show `text` whole.
int widthToShow(const QLineEdit* box, const QString& text);
// The widest value `box` may hold: its input mask filled with the widest digit (the widest
// capital where it takes letters), else, when its length limit is at most maxWholeLength,
// as many of the widest letter or digit as the limit allows (of the widest digit for a box
// that takes digits only); empty for a free text.
QString widestValue(const QLineEdit* box);
// Tells that `box` takes digits only (an amount, a code of figures): its widest value is
// then made of digits, not of letters. Any other length-limited box takes letters.
void takesDigitsOnly(QLineEdit* box);
// Makes `box` exactly as wide as it needs to show `widest` whole: a box made for short
// values of a known form (a day and month, a code), which no layout stretches.
void fitWidthTo(QLineEdit* box, const QString& widest);

// A box that never asks for less room than its widest value needs (see widestValue), in
// its font of the moment; the control factory makes every box so.
QLineEdit* newBoxShowingItsValues(QWidget* parent);
// A list that never asks for less room than its widest entry needs; the control factory
// makes every list so. Qt's own fitting to the entries adds the style's room for the arrow
// as the style reports it for sizes, which at some dpi falls short of what the same style
// takes from the list when it paints, and the last characters are cut.
QComboBox* newListShowingItsEntries(QWidget* parent);

}  // namespace vordan::forms
