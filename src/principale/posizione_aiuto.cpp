/*
 * Places the visible help window beside the main frame. AffiancaAllaCornice computes both outer
 * rectangles from geometry alone; AffiancaAiuto feeds it the live frame, help window and screen,
 * moves the frame only if its rectangle changed, and applies the help rectangle.
 */
#include "principale/posizione_aiuto.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vordan {

namespace {

// The platform's help window is the one top-level widget of this name.
QWidget* finestraAiuto() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("helpWindow") && w->isVisible()) return w;
  return nullptr;
}

}  // namespace

PosizioniAffiancate AffiancaAllaCornice(const QRect& cornice, const QSize& aiuto,
                                        const QRect& schermo) {
  PosizioniAffiancate p{cornice, {}};
  const int altezza = std::min(cornice.height(), schermo.height());
  // Height is capped at the screen's and the top pulled inside it: a frame 900 high at y -20 on a
  // screen 800 high gives top 0 and height 800.
  const int alto = std::clamp(cornice.top(), schermo.top(), schermo.bottom() + 1 - altezza);
  const auto accanto = [&](int sinistra, int spazio) {
    const int larghezza = std::min(aiuto.width(), spazio);
    return QRect(sinistra, alto, larghezza, altezza);
  };
  // With a screen spanning x 0..1919 and a frame at 100..1099, destra is 820: the help window
  // starts at x 1100, at most 820 wide.
  const int destra = schermo.right() - cornice.right();
  const int sinistra = cornice.left() - schermo.left();
  if (destra >= LarghezzaMinimaAiuto) {
    p.aiuto = accanto(cornice.right() + 1, destra);
  } else if (sinistra >= LarghezzaMinimaAiuto) {
    const QRect r = accanto(0, sinistra);
    p.aiuto = r.translated(cornice.left() - r.width(), 0);
  } else if (schermo.width() - cornice.width() >= LarghezzaMinimaAiuto) {
    // E.g. a 1280-wide screen with a 1000-wide frame at x 150 leaves 130 and 150; at x 0 the frame
    // leaves 280 on its right.
    p.cornice.moveLeft(schermo.left());
    p.aiuto = accanto(p.cornice.right() + 1, schermo.right() - p.cornice.right());
  } else {
    const int larghezza = std::min(aiuto.width(), std::max(LarghezzaMinimaAiuto, destra));
    p.aiuto = QRect(schermo.right() + 1 - larghezza, alto, larghezza, altezza);
  }
  return p;
}

void AffiancaAiuto(QWidget& finestra) {
  QWidget* aiuto = finestraAiuto();
  QWidget* cornice = finestra.window();
  if (aiuto == nullptr || cornice == nullptr || cornice == aiuto) return;
  QScreen* schermo = cornice->screen();
  if (schermo == nullptr) return;
  const PosizioniAffiancate p =
      AffiancaAllaCornice(cornice->frameGeometry(), aiuto->frameGeometry().size(),
                          schermo->availableGeometry());
  if (p.cornice != cornice->frameGeometry()) cornice->move(p.cornice.topLeft());
  // The decorations take their share of the outer size: the inner one is the rest.
  const QSize bordi = aiuto->frameGeometry().size() - aiuto->geometry().size();
  aiuto->resize(p.aiuto.size() - bordi);
  aiuto->move(p.aiuto.topLeft());
  // Moved, it is still the window the user has just been given.
  aiuto->raise();
  aiuto->activateWindow();
}

}  // namespace vordan
