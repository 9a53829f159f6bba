#pragma once
// What a test does to a form's controls, as the user would: type into a text box, click a
// button. A control that is not there, or that the user cannot reach (hidden in its
// window, disabled, a read-only box), fails the test; typing goes through key events, so
// the box's filters, mask and read-only state apply as they do to the user's keys.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <string>

#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace vordan::prova {

namespace dettaglio {

// Shown in its window (not hidden by itself nor by a panel or tab page that holds it) and
// enabled: what the user can see and act on.
inline ::testing::AssertionResult raggiungibile(const QWidget& controllo, const char* nome) {
  if (!controllo.isVisibleTo(controllo.window()))
    return ::testing::AssertionFailure() << nome << " is hidden: no user can reach it";
  if (!controllo.isEnabled())
    return ::testing::AssertionFailure() << nome << " is disabled: no user can reach it";
  return ::testing::AssertionSuccess();
}

// The key that types `carattere` (Qt numbers a key as its character's capital), for any
// character the user's keyboard may type, accents included.
inline Qt::Key tasto(QChar carattere) {
  if (carattere == QLatin1Char(' ')) return Qt::Key_Space;
  const char16_t maiuscolo = carattere.toUpper().unicode();
  return maiuscolo > 0x20 && maiuscolo <= 0xff ? static_cast<Qt::Key>(maiuscolo) : Qt::Key_unknown;
}

}  // namespace dettaglio

// The user enters the box `nome`, types `testo` over what it held, and leaves it: what the
// box does on entering (a date takes its mask) and on leaving (an amount takes its format)
// happens as it would. An empty `testo` clears the box.
inline void digita(forms::Form& f, const char* nome, const std::string& testo) {
  QLineEdit* box = f.control<QLineEdit>(nome);
  ASSERT_NE(box, nullptr) << nome;
  ASSERT_TRUE(dettaglio::raggiungibile(*box, nome));
  ASSERT_FALSE(box->isReadOnly()) << nome << " is read-only: the user's keys change nothing";
  QFocusEvent dentro(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(box, &dentro);
  // What the box held goes, as the user selects it and types over it.
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  if (testo.empty())
    QTest::keyClick(box, Qt::Key_Delete);
  else
    for (const QChar carattere : forms::toQt(testo))
      QTest::sendKeyEvent(QTest::Click, box, dettaglio::tasto(carattere), QString(carattere), Qt::NoModifier);
  QFocusEvent fuori(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(box, &fuori);
}

// The same typing, for the tests that say "write" (kept so both read alike).
inline void scrivi(forms::Form& f, const char* nome, const std::string& testo) { digita(f, nome, testo); }

inline void clicca(forms::Form& f, const char* nome) {
  QAbstractButton* pulsante = f.control<QAbstractButton>(nome);
  ASSERT_NE(pulsante, nullptr) << nome;
  ASSERT_TRUE(dettaglio::raggiungibile(*pulsante, nome));
  pulsante->click();
}

// The user brings page `indice` of the tabs `nome` to the front: its controls can be reached.
inline void scegliScheda(forms::Form& f, const char* nome, int indice) {
  QTabWidget* schede = f.control<QTabWidget>(nome);
  ASSERT_NE(schede, nullptr) << nome;
  ASSERT_TRUE(dettaglio::raggiungibile(*schede, nome));
  ASSERT_TRUE(schede->isTabEnabled(indice)) << nome << ": page " << indice << " is disabled";
  schede->setCurrentIndex(indice);
}

// A control the program builds but keeps hidden from the user (the register's office-check
// download, its workbook export and their views): only the tests of that control press it,
// and they say so by calling this. It must still be hidden, and enabled: once the program
// shows it, its tests go through clicca like every other.
inline void cliccaNascosto(forms::Form& f, const char* nome) {
  QAbstractButton* pulsante = f.control<QAbstractButton>(nome);
  ASSERT_NE(pulsante, nullptr) << nome;
  ASSERT_FALSE(pulsante->isVisibleTo(pulsante->window())) << nome << " is shown: press it with clicca";
  ASSERT_TRUE(pulsante->isEnabled()) << nome;
  pulsante->click();
}

}  // namespace vordan::prova
