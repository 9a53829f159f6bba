#pragma once
// What a test does to a form's controls, as the user would: type into a text box, press a
// key, click a button or a check box, pick an entry of a list, a row of a grid, a page of
// tabs. A control that is not there, or that the user cannot reach (hidden in its window,
// disabled, a read-only box, a disabled entry or page), fails the test; typing and picking
// go through key and mouse events, so the control's filters and its own rules apply as
// they do to the user's hands.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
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

// The user enters the box `nome` (a line, or a box of several lines), types `testo` over
// what it held, and leaves it: what the box does on entering (a date takes its mask) and on
// leaving (an amount takes its format) happens as it would. An empty `testo` clears the box;
// a new line is the Enter key.
inline void digita(forms::Form& f, const char* nome, const std::string& testo) {
  QWidget* box = f.control<QWidget>(nome);
  ASSERT_NE(box, nullptr) << nome;
  const auto* riga = qobject_cast<QLineEdit*>(box);
  const auto* riquadro = qobject_cast<QPlainTextEdit*>(box);
  ASSERT_TRUE(riga != nullptr || riquadro != nullptr) << nome << " is no text box";
  ASSERT_TRUE(dettaglio::raggiungibile(*box, nome));
  ASSERT_FALSE(riga ? riga->isReadOnly() : riquadro->isReadOnly())
      << nome << " is read-only: the user's keys change nothing";
  QFocusEvent dentro(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(box, &dentro);
  // What the box held goes, as the user selects it and types over it.
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  if (testo.empty())
    QTest::keyClick(box, Qt::Key_Delete);
  else
    for (const QChar carattere : forms::toQt(testo))
      if (carattere == QLatin1Char('\n'))
        QTest::keyClick(box, Qt::Key_Return);
      else
        QTest::sendKeyEvent(QTest::Click, box, dettaglio::tasto(carattere), QString(carattere), Qt::NoModifier);
  QFocusEvent fuori(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(box, &fuori);
}

// The same typing, for the tests that say "write" (kept so both read alike).
inline void scrivi(forms::Form& f, const char* nome, const std::string& testo) { digita(f, nome, testo); }

// The user clicks `pulsante`, called `nome` in the messages (one of several of that name).
inline void clicca(QAbstractButton& pulsante, const char* nome) {
  ASSERT_TRUE(dettaglio::raggiungibile(pulsante, nome));
  pulsante.click();
}

inline void clicca(forms::Form& f, const char* nome) {
  QAbstractButton* pulsante = f.control<QAbstractButton>(nome);
  ASSERT_NE(pulsante, nullptr) << nome;
  clicca(*pulsante, nome);
}

// The user presses the key `tasto` in the control `nome` (Esc in a box, to leave its window).
inline void premiTasto(forms::Form& f, const char* nome, Qt::Key tasto) {
  QWidget* controllo = f.control<QWidget>(nome);
  ASSERT_NE(controllo, nullptr) << nome;
  ASSERT_TRUE(dettaglio::raggiungibile(*controllo, nome));
  QTest::keyClick(controllo, tasto);
}

// The user sets the check box `nome` to `acceso`: a click when it shows the other state.
inline void spunta(forms::Form& f, const char* nome, bool acceso) {
  QAbstractButton* casella = f.control<QAbstractButton>(nome);
  ASSERT_NE(casella, nullptr) << nome;
  if (casella->isChecked() != acceso) {
    ASSERT_NO_FATAL_FAILURE(clicca(*casella, nome));
  }
  ASSERT_EQ(casella->isChecked(), acceso) << nome << " did not take the click";
}

// The user clicks the tab of page `indice` of the tabs `nome`: its controls can be reached.
inline void scegliScheda(forms::Form& f, const char* nome, int indice) {
  QTabWidget* schede = f.control<QTabWidget>(nome);
  ASSERT_NE(schede, nullptr) << nome;
  ASSERT_TRUE(dettaglio::raggiungibile(*schede, nome));
  ASSERT_TRUE(indice >= 0 && indice < schede->count()) << nome << ": no page " << indice;
  ASSERT_TRUE(schede->isTabVisible(indice)) << nome << ": page " << indice << " is hidden";
  ASSERT_TRUE(schede->isTabEnabled(indice)) << nome << ": page " << indice << " is disabled";
  QTabBar* linguette = schede->tabBar();
  QTest::mouseClick(linguette, Qt::LeftButton, Qt::NoModifier, linguette->tabRect(indice).center());
  ASSERT_EQ(schede->currentIndex(), indice) << nome << ": page " << indice << " did not come to the front";
}

// The user moves the list box `nome` to entry `indice` with the arrow keys, from the entry
// it shows: every step changes the list as the user's keys do, and a disabled entry is
// stepped over as the keys step over it (so it cannot be picked).
inline void scegliVoce(forms::Form& f, const char* nome, int indice) {
  QComboBox* lista = f.control<QComboBox>(nome);
  ASSERT_NE(lista, nullptr) << nome;
  ASSERT_TRUE(dettaglio::raggiungibile(*lista, nome));
  ASSERT_TRUE(indice >= 0 && indice < lista->count()) << nome << ": no entry " << indice;
  const QModelIndex voce = lista->model()->index(indice, lista->modelColumn(), lista->rootModelIndex());
  ASSERT_TRUE(voce.flags() & Qt::ItemIsEnabled) << nome << ": entry " << indice << " is disabled";
  for (int passi = lista->count(); lista->currentIndex() != indice && passi > 0; --passi)
    QTest::keyClick(lista, lista->currentIndex() < indice ? Qt::Key_Down : Qt::Key_Up);
  ASSERT_EQ(lista->currentIndex(), indice) << nome << ": the keys did not reach entry " << indice;
}

// The user clicks row `riga` of the list or grid `nome`, scrolled into sight, on its first
// shown column: it becomes the current row (and selected, or unselected in a list that
// toggles) as under the mouse.
inline void cliccaRiga(forms::Form& f, const char* nome, int riga) {
  QAbstractItemView* vista = f.control<QAbstractItemView>(nome);
  ASSERT_NE(vista, nullptr) << nome;
  ASSERT_TRUE(dettaglio::raggiungibile(*vista, nome));
  QAbstractItemModel* modello = vista->model();
  ASSERT_TRUE(riga >= 0 && riga < modello->rowCount(vista->rootIndex())) << nome << ": no row " << riga;
  auto* griglia = qobject_cast<QTableView*>(vista);
  int colonna = 0;
  while (griglia && colonna < modello->columnCount(vista->rootIndex()) && griglia->isColumnHidden(colonna)) ++colonna;
  const QModelIndex cella = modello->index(riga, colonna, vista->rootIndex());
  ASSERT_TRUE(cella.isValid()) << nome << ": row " << riga << " has no shown column";
  ASSERT_TRUE(cella.flags() & Qt::ItemIsEnabled) << nome << ": row " << riga << " is disabled";
  vista->scrollTo(cella);
  const QRect zona = vista->visualRect(cella);
  ASSERT_FALSE(zona.isEmpty()) << nome << ": row " << riga << " is hidden";
  QTest::mouseClick(vista->viewport(), Qt::LeftButton, Qt::NoModifier, zona.center());
  ASSERT_EQ(vista->currentIndex().row(), riga) << nome << ": the click did not reach row " << riga;
}

// The user closes the window `f` by its close box: a window that shows none (a question the
// user must answer by its buttons) fails the test and stays.
inline void chiudiDallaX(forms::Form& f) {
  const Qt::WindowFlags segni = f.windowFlags();
  ASSERT_FALSE(segni.testFlag(Qt::CustomizeWindowHint) && !segni.testFlag(Qt::WindowCloseButtonHint))
      << f.objectName().toStdString() << " has no close box: no user can close it so";
  f.close();
}

// A control the program builds but keeps hidden from the user (the register's office-check
// download, its workbook export and their views): only the tests of that control press it,
// and they say so by calling this (a road, through cliccaNascosto of comandi_nascosti.h,
// which takes only the names listed there). It must still be hidden, and enabled: once the
// program shows it, its tests go through clicca like every other.
inline void cliccaNascosto(forms::Form& f, const char* nome) {
  QAbstractButton* pulsante = f.control<QAbstractButton>(nome);
  ASSERT_NE(pulsante, nullptr) << nome;
  ASSERT_FALSE(pulsante->isVisibleTo(pulsante->window())) << nome << " is shown: press it with clicca";
  ASSERT_TRUE(pulsante->isEnabled()) << nome;
  pulsante->click();
}

}  // namespace vordan::prova
