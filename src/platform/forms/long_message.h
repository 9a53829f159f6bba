#pragma once
// A message box whose text would make it taller than the screen.
class QMessageBox;

namespace vordan::forms {

// Puts the box's text, when it would not fit on the screen with the buttons below it, in an
// area that scrolls, so the buttons stay on the screen and every line can still be read.
// Call it once the text is set, before the box is shown.
void scrollTextTallerThanScreen(QMessageBox& box);

}  // namespace vordan::forms
