#pragma once
// Whether every box and drop-down list of a window shows its value whole: the text, in the
// control's own font, against the room the control paints it in, found as Qt finds it
// (the style's contents rect of a box less its text margins and the two pixels either
// side; the edit field of a list less the pixel either side of its label). A box is
// measured with the value it shows and with the widest value it may hold (the factory's
// forms::widestValue: its input mask, or a short length limit, filled with the widest
// letter or digit it takes); a list with its widest entry, which it may show at any time.
// Each fault is told as "window / control: "text" needs N of M pixels". Header-only;
// needs a QApplication and the window shown (its layout done).
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/forms/value_width.h"

namespace vordan::testing {

namespace valori_interi {

// The style options a control paints itself with (Qt keeps their filling protected).
struct OpzioniCasella : QLineEdit {
  using QLineEdit::initStyleOption;
};
struct OpzioniLista : QComboBox {
  using QComboBox::initStyleOption;
};

// The pixels a box leaves its text, as its paint event lays the line out.
inline int spazioCasella(const QLineEdit* e) {
  QStyleOptionFrame opzioni;
  (e->*(&OpzioniCasella::initStyleOption))(&opzioni);
  const QRect contenuto = e->style()->subElementRect(QStyle::SE_LineEditContents, &opzioni, e);
  const QMargins margini = e->textMargins();
  constexpr int MargineOrizzontale = 2;  // QLineEdit's own, either side of the line
  return contenuto.width() - margini.left() - margini.right() - 2 * MargineOrizzontale;
}

// The pixels a closed list leaves the label of its choice.
inline int spazioLista(const QComboBox* c) {
  QStyleOptionComboBox opzioni;
  (c->*(&OpzioniLista::initStyleOption))(&opzioni);
  const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &opzioni, QStyle::SC_ComboBoxEditField, c);
  return campo.width() - 2;
}

}  // namespace valori_interi

inline std::vector<std::string> valoriTagliati(const QWidget& finestra) {
  using namespace valori_interi;
  std::vector<std::string> difetti;
  const auto misura = [&](const QWidget* w, const QString& testo, int serve, int spazio) {
    if (serve > spazio)
      difetti.push_back(finestra.objectName().toStdString() + " / " + w->objectName().toStdString() + ": \"" +
                        testo.toStdString() + "\" needs " + std::to_string(serve) + " of " +
                        std::to_string(spazio) + " pixels");
  };
  for (const QWidget* w : finestra.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&finestra) || w->width() <= 0) continue;
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
      if (e->echoMode() != QLineEdit::Normal) continue;
      const std::vector<QString> valori{e->displayText(), forms::widestValue(e)};
      // The line is laid out one pixel wider than its text.
      for (const QString& v : valori)
        if (!v.isEmpty()) misura(e, v, e->fontMetrics().horizontalAdvance(v) + 1, spazioCasella(e));
    } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
      if (c->isEditable()) continue;  // its box is measured as a box
      for (int i = 0; i < c->count(); ++i) misura(c, c->itemText(i), c->fontMetrics().horizontalAdvance(c->itemText(i)), spazioLista(c));
    }
  }
  return difetti;
}

}  // namespace vordan::testing
