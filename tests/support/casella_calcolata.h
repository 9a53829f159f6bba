#pragma once
// A box that shows an amount its form computes, met as a user meets it: a click puts the
// focus there, whatever is typed next changes no box of the form, and the Tab key passes it
// by. The form must be shown and active (the test executable links Qt6::Test).
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/form.h"

namespace vordan::prova {

inline std::vector<std::string> testiDelleCaselle(const forms::Form& f) {
  std::vector<std::string> testi;
  for (const QLineEdit* b : f.findChildren<QLineEdit*>())
    testi.push_back(b->objectName().toStdString() + "=" + b->text().toStdString());
  return testi;
}

inline void verificaCasellaCalcolata(forms::Form& f, const char* nome) {
  QLineEdit* box = f.control<QLineEdit>(nome);
  ASSERT_NE(box, nullptr) << nome;
  EXPECT_TRUE(box->isReadOnly()) << nome;
  EXPECT_EQ(box->focusPolicy(), Qt::ClickFocus) << nome << ": taken by a click, not by Tab";
  if (!box->isEnabled() || !box->isVisible()) return;  // out of reach of the mouse
  QTest::mouseClick(box, Qt::LeftButton);
  ASSERT_EQ(f.focusWidget(), box) << nome;
  // Leaving the box before may have rounded it: the texts count from the click on.
  const std::vector<std::string> prima = testiDelleCaselle(f);
  QTest::keyClick(f.focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(f.focusWidget(), QStringLiteral("120,00"));
  QTest::keyClick(f.focusWidget(), Qt::Key_Backspace);
  EXPECT_EQ(testiDelleCaselle(f), prima) << nome;
}


// Every way a user's hand reaches a box that shows what the form computes: a click, a
// double-click, keys typed (a "." a decimal box would turn into ","), Del and Backspace,
// the paste keys, the box's menu (Paste, Cut, Delete and the rest), a drop, the mouse
// wheel and Enter. None changes any box of the form. The clipboard ends holding "9.999,99".
inline void toccaCasellaCalcolata(forms::Form& f, QLineEdit* box) {
  ASSERT_NE(box, nullptr);
  const std::string nome = box->objectName().toStdString();
  const std::vector<std::string> prima = testiDelleCaselle(f);
  QApplication::clipboard()->setText(QStringLiteral("9.999,99"));
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::mouseDClick(box, Qt::LeftButton);
  QTest::keyClicks(box, QStringLiteral(".,a5-"));
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
  QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
  // The box's menu, whether it waits for a choice (the box's own) or not (a filtered
  // box's): every entry of it chosen, then closed.
  QTimer::singleShot(0, box, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    for (QAction* a : menu->actions()) a->trigger();
    menu->close();
  });
  box->selectAll();
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
  QCoreApplication::sendEvent(box, &menu);
  QCoreApplication::processEvents();
  QMimeData dati;
  dati.setText(QStringLiteral("7,5"));
  const QPoint dove(2, box->height() / 2);
  QDragEnterEvent entra(dove, Qt::CopyAction | Qt::MoveAction, &dati, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(box, &entra);
  QDropEvent rilascio(QPointF(dove), Qt::CopyAction | Qt::MoveAction, &dati, Qt::LeftButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(box, &rilascio);
  QWheelEvent rotella(QPointF(dove), QPointF(box->mapToGlobal(dove)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(box, &rotella);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(testiDelleCaselle(f), prima) << nome;
}

}  // namespace vordan::prova
