#pragma once
// Where a window opens: centred over the window it was opened from, wholly on that
// window's screen (its content scrolling inside it where its controls cannot shrink so
// far), and kept above it by the window manager. Left alone, a window manager
// puts a new top-level window wherever its own policy likes, often partly off the screen.
#include <QRect>

class QWidget;

namespace vordan::forms {

// The outer rectangle (decorations included) of a window of `frame`'s size opening over
// `opener`: centred on it (on `available` when `opener` is empty), then moved, and where
// larger than `available` cut down, so that all of it lies inside `available`.
QRect placedOver(const QRect& frame, const QRect& opener, const QRect& available);

// Places the top-level `window`, about to be shown, over `opener` (nullptr: over the
// screen) within the available area of the opener's screen, its content put in a scroll
// area when it cannot shrink into it, and makes the opener's window its transient parent. A window inside another (a child window of the main frame) is left
// where its container puts it.
void placeOverOpener(QWidget& window, QWidget* opener);

}  // namespace vordan::forms
