#pragma once
// A message box whose text would make it taller or wider than the screen.
class QMessageBox;
class QString;

namespace vordan::forms {

// Puts the box's text, when it would not fit on the screen with the buttons below it, in an
// area that scrolls, so the buttons stay on the screen and every line can still be read.
// Call it once the text is set, before the box is shown.
void scrollTextTallerThanScreen(QMessageBox& box);

// The text with a place to break the line (an invisible zero-width space) every
// LongestUnbrokenRun characters of a word longer than that: a label breaks lines only
// between words, so one long word (a path, a key, a server's text without blanks) made its
// box wider than the screen.
inline constexpr int LongestUnbrokenRun = 40;
QString breakLongWords(const QString& text);

}  // namespace vordan::forms
