// The amounts of a document in euro with their lire twins and totals, the keys an amount
// box takes, and the date boxes' text on focus.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>
#include <string>

#include "cartella_temporanea.h"
#include "core/filtri_input.h"
#include "core/stato_cerca.h"
#include "documents/campi_importo.h"
#include "documents/campi_importo_qt.h"

namespace vordan::documents {
namespace {

// Each euro text goes to Imponibile on a fresh ImportiDocumento. Worked: 1234,5 × 1936,27 =
// 2.390.325,315, shown as 2.390.325. A trailing comma reads as 1234. A text with two commas gives
// an empty twin and counts 0 in both totals.
TEST(ImportiDocumento, TypingAEuroAmountMovesItsLireTwinAndBothTotals) {
  const struct {
    const char* euro;
    const char* lire;
    const char* totaleEuro;
    const char* totaleLire;
  } casi[] = {
      {"1000", "1.936.270", "1.000,00", "1.936.270"},
      {"1000,00", "1.936.270", "1.000,00", "1.936.270"},
      {"200,00", "387.254", "200,00", "387.254"},
      {"1200,00", "2.323.524", "1.200,00", "2.323.524"},
      {"1234,5", "2.390.325", "1.234,50", "2.390.325"},
      {"0", "0", "0,00", "0"},
      {"0,5", "968", "0,50", "968"},      // 968,135
      {"0,01", "19", "0,01", "19"},       // 19,3627
      {"1234,", "2.389.357", "1.234,00", "2.389.357"},
      {"12,3,4", "", "0,00", "0"},
      {"", "", "0,00", "0"},
  };
  for (const auto& c : casi) {
    ImportiDocumento importi;
    importi.cambiaEuro(Voce::Imponibile, c.euro);
    EXPECT_EQ(importi.euro[0], c.euro) << "not re-formatted while typed";
    EXPECT_EQ(importi.lire[0], c.lire) << c.euro;
    EXPECT_EQ(importi.totaleEuro, c.totaleEuro) << c.euro;
    EXPECT_EQ(importi.totaleLire, c.totaleLire) << c.euro;
  }
}

// Three halves each give a twin of 968, and the lire total is their sum, 2.904.
TEST(ImportiDocumento, TheLireTotalAddsTheRoundedTwinsNotTheConvertedEuroTotal) {
  ImportiDocumento importi;
  importi.cambiaEuro(Voce::Imponibile, "0,5");   // 968,135 -> 968
  importi.cambiaEuro(Voce::IVA, "0,5");          // 968
  importi.cambiaEuro(Voce::AltriOneri, "0,5");   // 968
  EXPECT_EQ(importi.totaleEuro, "1,50");
  EXPECT_EQ(importi.totaleLire, "2.904");        // 1,50 euro would be 2.904,405 -> 2.904
  // Here the twins add to 968 + 2.420 + 968 = 4.356, while 2,25 euro converted would round to
  // 4.357: this is where summing twins and converting the total part ways.
  importi.cambiaEuro(Voce::IVA, "1,25");         // 2.420,3375 -> 2.420
  EXPECT_EQ(importi.totaleLire, "4.356");
  EXPECT_EQ(importi.totaleEuro, "2,25");

  // Only the two 0,5 amounts remain, so the totals are 1,00 and 968 + 968 = 1.936.
  importi.cambiaEuro(Voce::IVA, "");             // emptied: out of both totals
  EXPECT_EQ(importi.lire[1], "");
  EXPECT_EQ(importi.totaleEuro, "1,00");
  EXPECT_EQ(importi.totaleLire, "1.936");
  // The totals fall back to the single remaining 0,5.
  importi.cambiaEuro(Voce::AltriOneri, "abc");   // no number: counts 0, twin empty
  EXPECT_EQ(importi.lire[2], "");
  EXPECT_EQ(importi.totaleEuro, "0,50");
  EXPECT_EQ(importi.totaleLire, "968");
}

// cambiaEuro runs as while typing, then esceEuro as on leaving. A valid amount is rewritten with
// two decimals and grouping, and its twin is recomputed from the rounded value. An invalid one
// stays as typed, with an empty twin.
TEST(ImportiDocumento, LeavingAEuroBoxRoundsItOrRefusesWhatIsNoAmount) {
  const struct {
    const char* testo;
    bool valido;
    const char* dopo;
    const char* lire;
  } casi[] = {
      {"1000", true, "1.000,00", "1.936.270"},
      {"1234,5", true, "1.234,50", "2.390.325"},
      {"0,005", true, "0,01", "19"},  // the twin follows the rounded value
      {"2,665", true, "2,67", "5.170"},  // halves away from zero, not to even
      {"0", true, "0,00", "0"},
      {"", true, "", ""},
      {"12,3,4", false, "12,3,4", ""},
      {"12a", false, "12a", ""},
      // A lone sign or comma is no amount: refused, its twin left empty, not "0".
      {",", false, ",", ""},
      {"-", false, "-", ""},
  };
  for (const auto& c : casi) {
    ImportiDocumento importi;
    importi.cambiaEuro(Voce::IVA, c.testo);
    EXPECT_EQ(importi.esceEuro(Voce::IVA), c.valido) << c.testo;
    EXPECT_EQ(importi.euro[1], c.dopo) << c.testo;
    EXPECT_EQ(importi.lire[1], c.lire) << c.testo;
    // The euro total holds the amount only for a valid, non-empty text; an empty or refused text
    // leaves it at 0,00.
    EXPECT_EQ(importi.totaleEuro, c.valido && *c.testo ? std::string(c.dopo) : "0,00") << c.testo;
  }
}

// Amounts loaded in lire are only grouped, not converted. A stored lire total set afterwards
// replaces the sum of the twins, here 1.936.270, even when it is no number, as "n/d" shows.
TEST(ImportiDocumento, TheLoadWritesLireAmountsAndAStoredTotal) {
  ImportiDocumento importi;
  importi.cambiaLire(Voce::Imponibile, "1936270");
  importi.cambiaLire(Voce::IVA, "0");
  EXPECT_EQ(importi.lire[0], "1.936.270");
  EXPECT_EQ(importi.lire[1], "0");
  EXPECT_EQ(importi.totaleLire, "1.936.270");
  importi.cambiaEuro(Voce::Imponibile, "1000");
  importi.cambiaTotaleLire("1936271");
  EXPECT_EQ(importi.totaleLire, "1.936.271");
  importi.cambiaTotaleLire("n/d");
  EXPECT_EQ(importi.totaleLire, "n/d");
}

using TastiImporto = vordan::testing::ProgrammaDiProva;

// FiltraTastoImportoEuro returns the key to keep, or 0 to drop it. Enter is dropped without a
// message; other printable keys are dropped with one "Carattere non numerico". The record is
// cleared each round, so each key is counted alone.
TEST_F(TastiImporto, CommaAndDigitsPassOtherKeysAreRefused) {
  const struct {
    int tasto;
    int atteso;
    bool messaggio;
  } casi[] = {
      {'7', '7', false}, {',', ',', false}, {TastoBackspace, TastoBackspace, false},
      {TastoInvio, 0, false}, {'.', 0, true}, {'a', 0, true}, {'-', 0, true},
  };
  for (const auto& c : casi) {
    rt.clearRecord();
    EXPECT_EQ(FiltraTastoImportoEuro(c.tasto), c.atteso) << c.tasto;
    ASSERT_EQ(rt.messages.size(), c.messaggio ? 1u : 0u) << c.tasto;
    if (c.messaggio) {
      EXPECT_EQ(rt.messages[0].text, "Carattere non numerico");
    }
  }
}

// testoDataAlFocus takes the box text, whether the document is new, a restore flag it may clear,
// and the loaded date. An empty or bare-mask box of an existing document gets the loaded date. A
// shown date is kept but still clears the flag. A new document keeps its text and its flag.
TEST(DateDocumento, TheLoadedDateComesBackOnceOnTheFirstFocusOfAnExistingDocument) {
  const struct {
    const char* testo;
    bool nuovo;
    bool ripristina;
    const char* atteso;
    bool ripristinaDopo;
  } casi[] = {
      {"__/__/____", false, true, "05/03/2010", false},
      {"", false, true, "05/03/2010", false},
      {"07/04/2011", false, true, "07/04/2011", false},  // a date shown stays
      {"__/__/____", false, false, "__/__/____", false},
      {"__/__/____", true, true, "__/__/____", true},    // a new document never restores
  };
  for (const auto& c : casi) {
    bool ripristina = c.ripristina;
    EXPECT_EQ(testoDataAlFocus(c.testo, c.nuovo, ripristina, "05/03/2010"), c.atteso) << c.testo;
    EXPECT_EQ(ripristina, c.ripristinaDopo) << c.testo;
  }
  // The second call sees the flag that the first call cleared, so the empty box stays empty.
  bool ripristina = true;
  testoDataAlFocus("", false, ripristina, "05/03/2010");
  EXPECT_EQ(testoDataAlFocus("", false, ripristina, "05/03/2010"), "") << "only once";
}

// Only the untouched mask becomes empty; a partly typed or impossible date is kept for the save's
// own date check.
TEST(DateDocumento, AnUntouchedMaskLeavesTheBoxEmptyAnythingElseStaysForTheSave) {
  EXPECT_EQ(testoDataAllUscita("__/__/____"), "");
  EXPECT_EQ(testoDataAllUscita("1_/__/____"), "1_/__/____");
  EXPECT_EQ(testoDataAllUscita("31/02/2010"), "31/02/2010");
  EXPECT_EQ(testoDataAllUscita(""), "");
}

// The editor's amount and date boxes, bound as the editor binds them.
class CampiEditor : public vordan::testing::ProgrammaDiProva {
 protected:
  // The boxes are children of finestra, so Qt deletes them with it. The three euro boxes pair with
  // the three lire boxes by index: 0 for the taxable amount, 1 for VAT and 2 for other charges.
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    for (auto& b : euro) b = new QLineEdit(&finestra);
    for (auto& b : lire) b = new QLineEdit(&finestra);
    collegaImporti({{euro[0], euro[1], euro[2]}, {lire[0], lire[1], lire[2]}, &totaleEuro,
                    &totaleLire});
    collegaData(data, ripristino);
  }

  // One key press is sent per character, carrying the character as event text with an unknown key
  // code. The box's key handling and its filter see it as typed.
  static void digita(QLineEdit& box, const char* testo) {
    for (const char* c = testo; *c; ++c) {
      QKeyEvent evento(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(*c)));
      QCoreApplication::sendEvent(&box, &evento);
    }
  }
  // Focus events are sent directly, with no window shown, to run the boxes' focus-in and focus-out
  // handling.
  static void fuoco(QLineEdit& box, QEvent::Type tipo) {
    QFocusEvent evento(tipo, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&box, &evento);
  }
  static std::string t(const QLineEdit& box) { return box.text().toStdString(); }

  QWidget finestra;
  std::array<QLineEdit*, 3> euro{};
  std::array<QLineEdit*, 3> lire{};
  QLineEdit totaleEuro{&finestra};
  QLineEdit totaleLire{&finestra};
  QLineEdit data{&finestra};
  RipristinoData ripristino;
};

TEST_F(CampiEditor, TypingAndLeavingAnAmountMovesTwinAndTotals) {
  // The "." is dropped by the key filter, so the box holds 1234,5 and exactly one message is
  // recorded.
  digita(*euro[0], "1.234,5");  // "." refused
  EXPECT_EQ(t(*euro[0]), "1234,5");
  EXPECT_EQ(t(*lire[0]), "2.390.325");
  EXPECT_EQ(t(totaleEuro), "1.234,50");
  EXPECT_EQ(t(totaleLire), "2.390.325");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Carattere non numerico");

  // setText runs the same recalculation as typing. The totals become 1.234,50 + 200 = 1.434,50
  // euro and 2.390.325 + 387.254 = 2.777.579 lire.
  euro[1]->setText("200");  // the load writes the same way
  EXPECT_EQ(t(*lire[1]), "387.254");
  EXPECT_EQ(t(totaleEuro), "1.434,50");
  EXPECT_EQ(t(totaleLire), "2.777.579");
  euro[1]->setText("0");
  EXPECT_EQ(t(*lire[1]), "0");

  // Leaving rounds and groups the box. The twin is unchanged, since it already came from 1234,5.
  fuoco(*euro[0], QEvent::FocusOut);
  EXPECT_EQ(t(*euro[0]), "1.234,50");
  EXPECT_EQ(t(*lire[0]), "2.390.325");
  // A lire total set directly is grouped, not recomputed from the twins. The single message is
  // still the one from the ".".
  totaleLire.setText("2390326");  // a stored total keeps its value, grouped
  EXPECT_EQ(t(totaleLire), "2.390.326");
  EXPECT_EQ(rt.messages.size(), 1u);
}

TEST_F(CampiEditor, LeavingWithTwoCommasIsRefusedAndEmptyIsLeftAlone) {
  // While typing, two commas leave the twin empty. On leaving, the critical format message shows
  // and the text is kept for correction.
  digita(*euro[2], "12,3,4");
  EXPECT_EQ(t(*lire[2]), "");
  EXPECT_EQ(t(totaleEuro), "0,00");
  fuoco(*euro[2], QEvent::FocusOut);
  EXPECT_EQ(t(*euro[2]), "12,3,4");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Formato dell'importo non valido");
  EXPECT_EQ(rt.messages[0].title, "Importo in Euro");
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);

  rt.clearRecord();
  // An emptied box is accepted on leaving with no message.
  euro[2]->clear();
  fuoco(*euro[2], QEvent::FocusOut);
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(t(*euro[2]), "");
}

// An amount whose lire twin is longer than the lire box holds would have that twin cut
// short (a thousand times smaller, say) and stored so: it is refused like a bad amount.
TEST_F(CampiEditor, AnAmountTooLargeForItsLireTwinIsRefused) {
  // Its twin would be about 1,000000002 × 10^15, sixteen digits, one more than the fitting
  // 999.999.999.826.730 below. So leaving shows the format message and keeps the text.
  digita(*euro[0], "516456900000");
  fuoco(*euro[0], QEvent::FocusOut);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "Formato dell'importo non valido");
  EXPECT_EQ(t(*euro[0]), "516456900000");

  rt.clearRecord();
  euro[0]->clear();
  digita(*euro[0], "516456899000");  // its twin has fifteen digits and still fits
  fuoco(*euro[0], QEvent::FocusOut);
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(t(*euro[0]), "516.456.899.000,00");
  EXPECT_EQ(t(*lire[0]), "999.999.999.826.730");
}

TEST_F(CampiEditor, DateBoxMaskAndRestore) {
  // With gNuovoGiustificativo set, focus shows the bare mask. Left untouched, the box is emptied
  // on leaving and its input mask removed. One typed digit keeps the partial text.
  statoCerca().gNuovoGiustificativo = true;
  fuoco(data, QEvent::FocusIn);
  EXPECT_EQ(data.displayText().toStdString(), "__/__/____");
  fuoco(data, QEvent::FocusOut);
  EXPECT_EQ(t(data), "");
  EXPECT_TRUE(data.inputMask().isEmpty());

  fuoco(data, QEvent::FocusIn);
  digita(data, "1");
  fuoco(data, QEvent::FocusOut);
  EXPECT_EQ(t(data), "1_/__/____");

  // For an existing document the first focus brings back the loaded date and clears
  // ripristino.ripristina. After the box is cleared, a second focus shows only the mask.
  statoCerca().gNuovoGiustificativo = false;
  ripristino = {"05/03/2010", true};
  data.clear();
  fuoco(data, QEvent::FocusIn);
  EXPECT_EQ(t(data), "05/03/2010");
  EXPECT_FALSE(ripristino.ripristina);
  data.clear();
  fuoco(data, QEvent::FocusOut);
  fuoco(data, QEvent::FocusIn);
  EXPECT_EQ(data.displayText().toStdString(), "__/__/____") << "restored only once";
}

// A user clicks into an empty date box wherever the mouse is, often past the last place of
// its mask, and types the digits: they go in from the first place.
TEST_F(CampiEditor, AClickPastTheMaskStillTypesTheDateFromItsFirstPlace) {
  // The window is shown and the box focused so the click takes Qt's normal mouse path. The press
  // at x = 290 lands near the right end of a 300-wide box, past the mask's last place.
  finestra.resize(400, 200);
  data.setGeometry(0, 0, 300, 24);
  finestra.show();
  finestra.activateWindow();
  data.setFocus(Qt::MouseFocusReason);
  QCoreApplication::processEvents();
  ASSERT_TRUE(data.hasFocus());
  const QPointF destra(290, 12);
  QMouseEvent premi(QEvent::MouseButtonPress, destra, data.mapToGlobal(destra), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent rilascia(QEvent::MouseButtonRelease, destra, data.mapToGlobal(destra),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&data, &premi);
  QCoreApplication::sendEvent(&data, &rilascia);
  QCoreApplication::processEvents();
  // Eight digits typed after that click still fill the mask from its first place.
  digita(data, "15102026");
  EXPECT_EQ(data.displayText().toStdString(), "15/10/2026");
}

}  // namespace
}  // namespace vordan::documents
