/*
 * Tests the key filters and their binding to Qt line edits. Each filter maps one key code to the
 * key to insert, a replacement, or 0 to swallow it. A refusal also records one information message
 * in the test run time rt. applicaFiltroTasto routes every way text enters a box (typing, Ctrl+V,
 * Shift+Insert, the context menu's Paste and a drop) through that filter, and a read-only box
 * takes nothing by any of them. FormattaImporto rewrites an amount with a picture and moves the
 * caret past the group separators it adds.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QDropEvent>
#include <string>
#include <vector>

#include "core/filtri_input.h"
#include "core/filtri_input_qt.h"
#include "cartella_temporanea.h"

namespace vordan {
namespace {

using FiltriInput = testing::ProgrammaDiProva;

// The cases use these very constants, so the pointer comparison that picks the expected title
// matches by identity.
constexpr const char* NonNumerico = "Carattere non numerico";
constexpr const char* NonAmmesso = "Carattere non ammesso.";

// atteso 0 means the key is swallowed. A swallowed key with messaggio null is refused silently, as
// Enter is.
struct CasoFiltro {
  const char* nome;
  FiltroTasto filtro;
  int tasto;
  int atteso;
  const char* messaggio;  // nullptr: no beep, no message
};

// Numerico passes only digits and Backspace. Decimale also turns '.' into ','. Descrittivo refuses
// '#'. Maiuscolo maps Windows-1252 small letters to their capitals, leaves ÷, ß and codes outside
// that set as they are, and refuses '#'.
TEST_F(FiltriInput, PassReplaceOrRefuseEachKey) {
  const std::vector<CasoFiltro> casi = {
      {"Numerico", FiltraTastoNumerico, '7', '7', nullptr},
      {"Numerico", FiltraTastoNumerico, TastoBackspace, TastoBackspace, nullptr},
      {"Numerico", FiltraTastoNumerico, TastoInvio, 0, nullptr},
      {"Numerico", FiltraTastoNumerico, '.', 0, NonNumerico},
      {"Numerico", FiltraTastoNumerico, ',', 0, NonNumerico},
      {"Numerico", FiltraTastoNumerico, 'a', 0, NonNumerico},
      {"Decimale", FiltraTastoDecimale, '.', ',', nullptr},
      {"Decimale", FiltraTastoDecimale, ',', ',', nullptr},
      {"Decimale", FiltraTastoDecimale, '0', '0', nullptr},
      {"Decimale", FiltraTastoDecimale, TastoBackspace, TastoBackspace, nullptr},
      {"Decimale", FiltraTastoDecimale, TastoInvio, 0, nullptr},
      {"Decimale", FiltraTastoDecimale, '-', 0, NonNumerico},
      {"Descrittivo", FiltraTastoDescrittivo, 'a', 'a', nullptr},
      {"Descrittivo", FiltraTastoDescrittivo, 0xE0, 0xE0, nullptr},  // à
      {"Descrittivo", FiltraTastoDescrittivo, ',', ',', nullptr},
      {"Descrittivo", FiltraTastoDescrittivo, TastoInvio, 0, nullptr},
      {"Descrittivo", FiltraTastoDescrittivo, '#', 0, NonAmmesso},
      {"Maiuscolo", FiltraTastoMaiuscolo, 'a', 'A', nullptr},
      {"Maiuscolo", FiltraTastoMaiuscolo, 'Q', 'Q', nullptr},
      {"Maiuscolo", FiltraTastoMaiuscolo, '5', '5', nullptr},
      {"Maiuscolo", FiltraTastoMaiuscolo, 0xE8, 0xC8, nullptr},  // è to È
      {"Maiuscolo", FiltraTastoMaiuscolo, 0x9C, 0x8C, nullptr},  // œ to Œ
      {"Maiuscolo", FiltraTastoMaiuscolo, 0xFF, 0x9F, nullptr},  // ÿ to Ÿ
      {"Maiuscolo", FiltraTastoMaiuscolo, 0xF7, 0xF7, nullptr},  // ÷
      {"Maiuscolo", FiltraTastoMaiuscolo, 0xDF, 0xDF, nullptr},  // ß
      {"Maiuscolo", FiltraTastoMaiuscolo, 0x142, 0x142, nullptr},  // outside Windows-1252
      {"Maiuscolo", FiltraTastoMaiuscolo, TastoInvio, 0, nullptr},
      {"Maiuscolo", FiltraTastoMaiuscolo, '#', 0, NonAmmesso},
  };
  for (const CasoFiltro& caso : casi) {
    // The record is cleared for each case, so the message count belongs to that case only.
    rt.clearRecord();
    EXPECT_EQ(caso.filtro(caso.tasto), caso.atteso) << caso.nome << " on " << caso.tasto;
    if (caso.messaggio == nullptr) {
      EXPECT_TRUE(rt.messages.empty()) << caso.nome << " on " << caso.tasto;
      continue;
    }
    ASSERT_EQ(rt.messages.size(), 1u) << caso.nome << " on " << caso.tasto;
    const forms::RecordedMessage& m = rt.messages[0];
    EXPECT_EQ(m.text, caso.messaggio);
    // The title follows the message: "Campo Numerico" for a non-digit, "Campo Descrittivo"
    // otherwise.
    EXPECT_EQ(m.title, caso.messaggio == NonNumerico ? "Campo Numerico" : "Campo Descrittivo");
    EXPECT_EQ(m.icon, forms::Icon::Information);
    EXPECT_EQ(m.buttons, forms::Buttons::OK);
  }
}

// Sends one key press carrying its text; with Qt::Key_unknown the box acts on the text only.
// sendEvent delivers it synchronously, so the box's text is final when this returns.
void digita(QLineEdit& box, const QString& testo, Qt::Key tasto = Qt::Key_unknown) {
  QKeyEvent evento(QEvent::KeyPress, tasto, Qt::NoModifier, testo);
  QCoreApplication::sendEvent(&box, &evento);
}

// '.' becomes ',' and 'x' is refused with one message, giving "12,5". Backspace then removes '5'
// and Return inserts nothing, leaving "12,".
TEST_F(FiltriInput, ABoundBoxGetsOnlyWhatTheFilterLetsThrough) {
  QLineEdit importo;
  applicaFiltroTasto(importo, FiltraTastoDecimale);
  for (const char* c : {"1", "2", ".", "x", "5"}) digita(importo, QString::fromUtf8(c));
  EXPECT_EQ(importo.text(), "12,5");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, NonNumerico);

  // Editing keys reach the box untouched, silently.
  digita(importo, "\b", Qt::Key_Backspace);
  digita(importo, "\r", Qt::Key_Return);
  EXPECT_EQ(importo.text(), "12,");
  EXPECT_EQ(rt.messages.size(), 1u);

  QLineEdit codice;
  applicaFiltroTasto(codice, FiltraTastoMaiuscolo);
  // "à" becomes "À", "ł" passes unchanged, and "#" raises the second message.
  for (const char* c : {"r", "s", "#", "à", "ł"}) digita(codice, QString::fromUtf8(c));
  EXPECT_EQ(codice.text(), QString::fromUtf8("RSÀł"));
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].text, NonAmmesso);
}

// The paths that paste a whole text into a box at once: the paste keys and the box's menu.
// Each loses what the filter refuses, with one notice however often it occurs.
TEST_F(FiltriInput, APastedTextLosesWhatTheFilterRefuses) {
  // Ctrl+V pastes "Corso #1\n#2". Both '#' and the line break are gone, giving "Corso 12", with a
  // single notice for the two refusals.
  QLineEdit descrizione;
  applicaFiltroTasto(descrizione, FiltraTastoDescrittivo);
  QGuiApplication::clipboard()->setText(QStringLiteral("Corso #1\n#2"));
  // The event carries the control character that a real Ctrl+V press produces as its text.
  QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  QCoreApplication::sendEvent(&descrizione, &ctrlV);
  EXPECT_EQ(descrizione.text().toStdString(), "Corso 12");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, NonAmmesso);

  QLineEdit numero;
  applicaFiltroTasto(numero, FiltraTastoNumerico);
  QGuiApplication::clipboard()->setText(QStringLiteral("12a3"));
  // The context menu event makes the box create its standard menu as a child. The Paste action is
  // found by its translated label prefix, so the test works in any language Qt loads.
  QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
  QCoreApplication::sendEvent(&numero, &clic);
  auto* menu = numero.findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  QAction* incolla = nullptr;
  for (QAction* a : menu->actions())
    if (a->text().startsWith(QLineEdit::tr("&Paste"))) incolla = a;
  ASSERT_NE(incolla, nullptr);
  // Pasting "12a3" loses 'a', giving "123" and the second message of the test.
  incolla->trigger();
  menu->close();
  EXPECT_EQ(numero.text().toStdString(), "123");
  EXPECT_EQ(rt.messages.size(), 2u);
}

// A capitals box ends with the same text whether its letters were typed or pasted.
TEST_F(FiltriInput, APastedTextInACapitalsBoxTurnsToCapitals) {
  // Shift+Insert is the second paste key. Pasted letters become capitals exactly as typed ones do,
  // '#' is dropped with one message, and "ł" stays as it is.
  QLineEdit codice;
  applicaFiltroTasto(codice, FiltraTastoMaiuscolo);
  QGuiApplication::clipboard()->setText(QString::fromUtf8("rossi#à1ł"));
  QKeyEvent shiftIns(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
  QCoreApplication::sendEvent(&codice, &shiftIns);
  EXPECT_EQ(codice.text(), QString::fromUtf8("ROSSIÀ1ł"));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, NonAmmesso);
}

// A text dragged from elsewhere and dropped into a box passes the filter as a paste does,
// landing where it was dropped.
TEST_F(FiltriInput, ADroppedTextPassesTheFilterAsAPasteDoes) {
  // Scans the middle row pixel by pixel until the caret position under the pointer reaches
  // posizione. The drop then lands at that character: position 1 in "19" is between 1 and 9.
  const auto lascia = [](QLineEdit& box, const QString& testo, int posizione) {
    QMimeData dati;
    dati.setText(testo);
    const int y = box.height() / 2;
    int x = 0;
    while (x < box.width() && box.cursorPositionAt(QPoint(x, y)) < posizione) ++x;
    const QPointF dove(x, y);
    // A drop reaches only the box that took the drag when it entered.
    QDragEnterEvent entra(dove.toPoint(), Qt::CopyAction | Qt::MoveAction, &dati,
                          Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &entra);
    QDropEvent rilascio(dove, Qt::CopyAction | Qt::MoveAction, &dati, Qt::LeftButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &rilascio);
  };
  QLineEdit numero;
  // A known width gives the scan room to reach any character position.
  numero.resize(300, 24);
  applicaFiltroTasto(numero, FiltraTastoNumerico);
  numero.setText(QStringLiteral("19"));
  // "2a3" dropped after the '1' of "19" loses 'a', giving "1239" and one message.
  lascia(numero, QStringLiteral("2a3"), 1);
  EXPECT_EQ(numero.text().toStdString(), "1239");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, NonNumerico);

  QLineEdit codice;
  codice.resize(300, 24);
  applicaFiltroTasto(codice, FiltraTastoMaiuscolo);
  // Dropped at the start, "bz#" becomes "BZ"; '#' costs the second message.
  lascia(codice, QStringLiteral("bz#"), 0);
  EXPECT_EQ(codice.text().toStdString(), "BZ");
  EXPECT_EQ(rt.messages.size(), 2u);

  lascia(codice, QStringLiteral("X"), 2);  // what the filter takes as it is goes in as usual
  EXPECT_EQ(codice.text().toStdString(), "BZX");
  EXPECT_EQ(rt.messages.size(), 2u);
}

// A read-only box (a computed amount, a share whose amount is locked) takes nothing by any
// road through its filter: a key the filter would change ("." into ",", a letter into its
// capital) is not inserted; the paste keys, the menu's Paste and a drop leave it as it was.
TEST_F(FiltriInput, AReadOnlyBoxTakesNothingThroughItsFilter) {
  // Each filter gets a starting text and the shared clipboard "9.a#,b", which holds characters
  // that every filter would either change or refuse. Keys, both paste keys, every menu action and
  // a drop are then applied in turn, and the box text must stay as it was.
  const std::vector<std::pair<FiltroTasto, QString>> filtri = {
      {FiltraTastoDecimale, QStringLiteral("1.000,00")},
      {FiltraTastoNumerico, QStringLiteral("1.936.270")},
      {FiltraTastoMaiuscolo, QStringLiteral("RSSMRA")},
      {FiltraTastoDescrittivo, QStringLiteral("Aula")}};
  QGuiApplication::clipboard()->setText(QStringLiteral("9.a#,b"));
  for (const auto& [filtro, testo] : filtri) {
    QLineEdit box;
    box.resize(300, 24);
    applicaFiltroTasto(box, filtro);
    box.setText(testo);
    box.setReadOnly(true);
    for (const char* c : {".", ",", "a", "#", "5", "\b"}) digita(box, QString::fromUtf8(c));
    QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCoreApplication::sendEvent(&box, &ctrlV);
    QKeyEvent shiftIns(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&box, &shiftIns);
    QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
    QCoreApplication::sendEvent(&box, &clic);
    if (auto* menu = box.findChild<QMenu*>()) {
      // Every action of the menu is triggered, Paste among them, and none may change the text.
      for (QAction* a : menu->actions()) a->trigger();
      menu->close();
    }
    QMimeData dati;
    dati.setText(QStringLiteral("7a"));
    QDragEnterEvent entra(QPoint(5, 12), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &entra);
    QDropEvent rilascio(QPointF(5, 12), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &rilascio);
    EXPECT_EQ(box.text(), testo);
    // Messages are cleared so that each filter starts from an empty record.
    rt.clearRecord();
  }
}

// Text and caret before formatting, then the expected text and caret.
struct CasoImporto {
  std::string testo;
  int cursore;
  std::string formato;
  std::string attesoTesto;
  int attesoCursore;
};

// Lire has no decimals. Euro forces a units digit and two decimals. The output uses '.' to group
// and ',' for decimals, as in "1.234,50".
constexpr const char* Lire = "##,###,###,###";
constexpr const char* Euro = "###,##0.00";

// "1234567" with the caret at 7 gains two separators before it, so the caret moves to 9. "1234,5"
// at 6 gains one separator and a padded decimal, giving 7. "1.2345" at its end stays at the end.
// Text that is not an amount gives "" and caret 0.
TEST(FormattaImporto, FormatsTheAmountAndShiftsTheCaretByItsGroups) {
  const std::vector<CasoImporto> casi = {
      {"1234567", 7, Lire, "1.234.567", 9},
      {"999", 3, Lire, "999", 3},
      {"1000", 4, Lire, "1.000", 5},
      {"1.000", 1, Lire, "1.000", 2},
      {"1234567890", 10, Lire, "1.234.567.890", 13},
      {"1.2345", 6, Lire, "12.345", 6},  // a digit typed at the end: the caret stays there
      {"12", 2, Euro, "12,00", 2},
      {"1234,5", 6, Euro, "1.234,50", 7},
      {"-5", 2, Lire, "-5", 2},  // shifted by four, held within the text
      {"abc", 3, Lire, "", 0},
      {"", 0, Euro, "", 0},
  };
  for (const CasoImporto& caso : casi) {
    const TestoECursore esito = FormattaImporto(caso.testo, caso.cursore, caso.formato);
    EXPECT_EQ(esito.testo, caso.attesoTesto) << caso.testo << " with " << caso.formato;
    EXPECT_EQ(esito.cursore, caso.attesoCursore) << caso.testo << " with " << caso.formato;
  }
}

// The QLineEdit overload writes both the formatted text and the shifted caret back into the box.
// Text that is not an amount empties the box.
TEST(FormattaImporto, RewritesTheBoxAndItsCaret) {
  QLineEdit box;
  box.setText("1234567");
  box.setCursorPosition(7);
  FormattaImporto(box, Lire);
  EXPECT_EQ(box.text(), "1.234.567");
  EXPECT_EQ(box.cursorPosition(), 9);

  box.setText("abc");
  FormattaImporto(box, Lire);
  EXPECT_EQ(box.text(), "");
}

}  // namespace
}  // namespace vordan
