#pragma once
// A window whose controls cannot shrink into the room its screen gives it keeps them at
// their size and scrolls them inside itself; the command rows at its foot stay outside the
// scrolling part, always in view. A large system font makes a window laid out for a 1024x768
// screen taller and wider than many a screen.
class QSize;
class QWidget;

namespace vordan::forms {

// When the smallest size of `window`'s content passes `room` (the window's inside, without
// its decorations), puts that content into a scroll area filling the window, the command
// rows at its foot (last rows of buttons and their captions) kept below it. Done once per
// window: later calls answer true and change nothing. Answers whether the content scrolls.
bool scrollContentIfTooLarge(QWidget& window, const QSize& room);

}  // namespace vordan::forms
