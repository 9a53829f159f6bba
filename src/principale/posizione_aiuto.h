#pragma once
// Where the help window goes when the main window opens it by itself after the operator's
// installation: beside the main frame, never over it, as far as the screen allows.
#include <QRect>

class QWidget;

namespace vordan {

// The help window's narrowest useful width, in pixels.
inline constexpr int LarghezzaMinimaAiuto = 240;

struct PosizioniAffiancate {
  QRect cornice;  // the frame: where it was, or moved to the screen's left edge
  QRect aiuto;    // the help window
};

// Lays the help window (wished size `aiuto`) out beside the frame `cornice` on the screen's
// available area `schermo`, all three as outer geometries. On the right when there is room
// for at least LarghezzaMinimaAiuto, else on the left; else the frame goes to the screen's
// left edge, when that makes the room on its right. A screen too narrow for both gets the
// help window at its right edge, over the frame's right side. The help window keeps its
// wished width where the room allows and takes the frame's height (never more than the
// screen's), and its top is the frame's.
PosizioniAffiancate AffiancaAllaCornice(const QRect& cornice, const QSize& aiuto,
                                        const QRect& schermo);

// Moves the help window, when it is open, beside the top-level window of `finestra`.
void AffiancaAiuto(QWidget& finestra);

}  // namespace vordan
