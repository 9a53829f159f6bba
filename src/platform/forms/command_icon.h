#pragma once
// The pictures of commands. Only for widget code: it brings in QStyle.
#include <QIcon>
#include <QStyle>

class QWidget;

namespace vordan::forms {

// The style's standard picture `picture` for `command`. A picture drawn in black alone (a
// glyph, as the close cross) is drawn in the command's own text colour instead: black on a
// light button as before, light on the dark button of a dark desktop, where black vanishes.
QIcon standardIconFor(const QWidget* command, QStyle::StandardPixmap picture);

}  // namespace vordan::forms
