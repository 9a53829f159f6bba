#pragma once
// Whether a one-line box shows its whole text, judged by the box itself as it paints its
// line: with the text selected from its start to its end (the user's Ctrl+A), both ends
// lie where the box paints (the style's contents less the text margins), none scrolled
// out of sight. Nothing here asks the program how wide a box should be. Header-only;
// needs a QApplication and the box shown.
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <string>

namespace vordan::testing {

namespace testo_intero {

// The style options a box paints itself with (Qt keeps their filling protected).
struct OpzioniCasella : QLineEdit {
  using QLineEdit::initStyleOption;
};

}  // namespace testo_intero

// The widest of `candidati` in the font of `box`.
inline QChar piuLargoIn(const QLineEdit& box, const QString& candidati) {
  QChar largo = candidati.front();
  for (const QChar c : candidati)
    if (box.fontMetrics().horizontalAdvance(c) > box.fontMetrics().horizontalAdvance(largo)) largo = c;
  return largo;
}

// Empty when `box` shows its whole text, else what it hides, told as
// "\"WWW\" shows from -7 to 348 where the box paints from 1 to 351".
inline std::string testoNascosto(QLineEdit& box) {
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  box.repaint();  // a box scrolls its line as it paints it
  QStyleOptionFrame opzioni;
  (box.*(&testo_intero::OpzioniCasella::initStyleOption))(&opzioni);
  const QRect dove =
      box.style()->subElementRect(QStyle::SE_LineEditContents, &opzioni, &box).marginsRemoved(box.textMargins());
  // Each end's caret is centred on it.
  const int inizio = static_cast<int>(box.inputMethodQuery(Qt::ImAnchorRectangle).toRectF().center().x());
  const int fine = static_cast<int>(box.inputMethodQuery(Qt::ImCursorRectangle).toRectF().center().x());
  if (inizio >= dove.left() && fine <= dove.right() + 1) return {};
  return "\"" + box.text().toStdString() + "\" shows from " + std::to_string(inizio) + " to " + std::to_string(fine) +
         " where the box paints from " + std::to_string(dove.left()) + " to " + std::to_string(dove.right());
}

}  // namespace vordan::testing
