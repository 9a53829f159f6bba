#pragma once
// What a person could not read in a window as it is drawn: a text whose colour stands too
// close to the background it is drawn on, a caption or a value cut by its control (the
// values of boxes and lists measured in valori_interi.h), a picture lost on its button. Each fault is told as "name: what". Header-only; needs a
// QApplication, and the window shown (its layout done).
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "valori_interi.h"

namespace vordan::testing {

// Grey levels apart under which a text is hard to read; black on the program's light grey
// stands 200 apart, the desktop's white left on it 30.
inline constexpr int ContrastoMinimo = 90;

// The colour a control's text is drawn on: its own when it fills its background, else
// that of the nearest container that does (the window at last).
inline QColor sfondoSotto(const QWidget* w) {
  for (const QWidget* p = w; p; p = p->parentWidget())
    if (p == w ? (p->autoFillBackground() || qobject_cast<const QLineEdit*>(p) ||
                  qobject_cast<const QComboBox*>(p))
               : (p->autoFillBackground() || p->isWindow()))
      return p->palette().color(p->backgroundRole());
  return w->palette().color(QPalette::Window);
}

inline std::string nomeDi(const QWidget* w) {
  std::string nome = w->objectName().toStdString();
  if (nome.empty()) nome = w->metaObject()->className();
  if (const auto* l = qobject_cast<const QLabel*>(w))
    nome += " \"" + l->text().toStdString() + "\"";
  if (const auto* b = qobject_cast<const QAbstractButton*>(w))
    nome += " \"" + b->text().toStdString() + "\"";
  return nome;
}

// The width a caption takes in its control's font, its "&" marks left out.
inline int larghezzaTesto(const QWidget* w, QString testo) {
  testo.remove(QLatin1Char('&'));
  int larghezza = 0;
  for (const QString& riga : testo.split(QLatin1Char('\n')))
    larghezza = std::max(larghezza, w->fontMetrics().horizontalAdvance(riga));
  return larghezza;
}

// The most a picture's opaque pixels stand apart from the grey `sfondo`.
inline int contrastoPixel(const QImage& figura, int sfondo) {
  int massimo = 0;
  for (int y = 0; y < figura.height(); ++y)
    for (int x = 0; x < figura.width(); ++x)
      if (qAlpha(figura.pixel(x, y)) > 128)
        massimo = std::max(massimo, std::abs(qGray(figura.pixel(x, y)) - sfondo));
  return massimo;
}

// The most an icon's drawn pixels stand apart from the button's background.
inline int contrastoIcona(const QAbstractButton* b) {
  return contrastoPixel(b->icon().pixmap(b->iconSize()).toImage(), qGray(sfondoSotto(b).rgb()));
}

// The most a label's picture stands apart from what it is drawn on.
inline int contrastoFigura(const QLabel* l) {
  return contrastoPixel(l->pixmap().toImage(), qGray(sfondoSotto(l).rgb()));
}

inline std::vector<std::string> difettiVisibili(const QWidget& finestra) {
  std::vector<std::string> difetti;
  const auto leggibile = [&](const QWidget* w) {
    const int distanza = std::abs(qGray(w->palette().color(w->foregroundRole()).rgb()) -
                                  qGray(sfondoSotto(w).rgb()));
    if (distanza < ContrastoMinimo)
      difetti.push_back(nomeDi(w) + ": text " + std::to_string(distanza) +
                        " grey levels from its background");
  };
  for (const QWidget* w : finestra.findChildren<QWidget*>()) {
    // A disabled control's faint text is the desktop's own way of saying so.
    if (!w->isVisibleTo(&finestra) || !w->isEnabled() || w->width() <= 0) continue;
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
      if (l->text().isEmpty()) continue;
      leggibile(l);
      if (!l->wordWrap() && l->width() < l->sizeHint().width())
        difetti.push_back(nomeDi(l) + ": cut, " + std::to_string(l->width()) + " of " +
                          std::to_string(l->sizeHint().width()));
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
      if (!b->icon().isNull() && contrastoIcona(b) < ContrastoMinimo)
        difetti.push_back(nomeDi(b) + ": picture lost on its background");
      if (b->text().isEmpty()) continue;
      leggibile(b);
      const bool scelta = qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b);
      const int serve = scelta ? b->sizeHint().width() : larghezzaTesto(b, b->text()) + 4;
      if (b->width() < serve)
        difetti.push_back(nomeDi(b) + ": caption cut, " + std::to_string(b->width()) + " of " +
                          std::to_string(serve));
    } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
      leggibile(e);
      if (e->height() < e->minimumSizeHint().height())
        difetti.push_back(nomeDi(e) + ": cut, " + std::to_string(e->height()) + " high of " +
                          std::to_string(e->minimumSizeHint().height()));
    } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
      leggibile(c);
    }
  }
  for (std::string& tagliato : valoriTagliati(finestra)) difetti.push_back(std::move(tagliato));
  return difetti;
}

}  // namespace vordan::testing
