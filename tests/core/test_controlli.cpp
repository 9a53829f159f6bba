/*
 * Tests the field checks on dates and e-mail addresses. ControllaData is tested both on plain text
 * and on a QLineEdit with an input mask. VerificaIndirizzoEMail returns the message of the first
 * rule an address breaks, or "" when it breaks none. ControllaEMail shows that message, clears the
 * global gEMailValida flag and puts the focus back on the field. The constants in messaggi are the
 * expected texts, shared by the pure check and the dialog test.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <string>
#include <vector>

#include "core/controlli_campo.h"
#include "core/controlli_campo_qt.h"
#include "core/stato_globale.h"
#include "cartella_temporanea.h"

namespace vordan {
namespace {

TEST(ControllaData, AcceptsDatesFrom1900On) {
  // The cases cover the lower bound of 1900, a leap day against an invalid 30 February, short
  // months, mask placeholders, a time and partial text.
  const std::vector<std::pair<std::string, bool>> casi = {
      {"01/01/1900", true},  {"31/12/1899", false}, {"29/02/2004", true},
      {"30/02/2004", false}, {"31/04/2005", false}, {"__/__/____", false},
      {"//", false},         {"", false},           {"10:15", false},
      {"abc", false},        {"00/00/0000", false}, {"12/0_/____", false},
      {"31/02/2026", false},
  };
  for (const auto& [testo, atteso] : casi) EXPECT_EQ(ControllaData(testo), atteso) << testo;
}

TEST(ControllaData, AMaskNotFilledInIsNoDate) {
  QLineEdit box;
  box.setInputMask("99/99/9999");
  EXPECT_FALSE(ControllaData(box));
  box.setText("010220");  // 01/02/20 reads as a date, but the year is not typed in full
  EXPECT_FALSE(ControllaData(box));
  box.setText("01/02/2004");
  EXPECT_TRUE(ControllaData(box));
  box.setText("31/12/1899");
  EXPECT_FALSE(ControllaData(box));
}

namespace messaggi {
const std::string Virgole = "L'indirizzo e-mail non può contenere virgole.";
const std::string Spazi =
    "L'indirizzo e-mail non può contenere spazi all'inizio, alla fine o internamente.";
const std::string Barra = "L'indirizzo e-mail non può contenere il carattere '/'.";
const std::string Punti = "L'indirizzo e-mail non può contenere punti consecutivi.";
const std::string Chiocciola = "L'indirizzo e-mail deve contenere il carattere '@'.";
const std::string PuntoDopo =
    "L'indirizzo di e-mail deve contenere almeno 1 '.' dopo il carattere '@', e non nella "
    "forma '@.'";
const std::string Provider =
    "Dopo l'ultimo '.' deve essere specificato il provider (es. 'it', 'com', ecc.)";
const std::string UserName =
    "L'indirizzo e-mail deve iniziare con il proprio user-name (es. 'mario.rossi', 'mrossi', "
    "ecc.)";
const std::string DueChiocciole = "L'indirizzo e-mail non può contenere più di 1 carattere '@'.";
const std::string Vuoto = "E' indispensabile indicare un indirizzo e-mail.";
}  // namespace messaggi

TEST(VerificaIndirizzoEMail, ReturnsTheFirstBrokenRule) {
  // "a,b c/d..e" breaks several rules but gets the comma message, so the order of the checks
  // matters. An empty address gets the "@" message here, not the empty-address one.
  const std::vector<std::pair<std::string, std::string>> casi = {
      {"mario.rossi@dominio.it", ""},
      {"mrossi@posta.dominio.com", ""},
      {"a@.b.it", ""},  // the character right after "@" is not searched
      {"", messaggi::Chiocciola},
      {"mario,rossi@dominio.it", messaggi::Virgole},
      {"a,b c/d..e", messaggi::Virgole},  // rules in order
      {" mario@dominio.it", messaggi::Spazi},
      {"mario@dominio.it ", messaggi::Spazi},
      {"mario rossi@dominio.it", messaggi::Spazi},
      {"mario/rossi@dominio.it", messaggi::Barra},
      {"mario..rossi@dominio.it", messaggi::Punti},
      {"mario.rossi.dominio.it", messaggi::Chiocciola},
      {"mario@dominioit", messaggi::PuntoDopo},
      {"mario@.it", messaggi::PuntoDopo},
      {"mario@dominio.", messaggi::Provider},
      {"mario@dominio.it.", ""},  // only the first "." after "@" must not be last
      {"@dominio.it", messaggi::UserName},
      {".mario@dominio.it", messaggi::UserName},
      {"mario@dominio.it@altro", messaggi::DueChiocciole},
      {"mario@@dominio.it", messaggi::DueChiocciole},
      // A "." far beyond any one-byte position is still found.
      {"mario@" + std::string(300, 'x') + ".it", ""},
  };
  for (const auto& [indirizzo, atteso] : casi) {
    EXPECT_EQ(VerificaIndirizzoEMail(indirizzo), atteso) << indirizzo;
  }
}

class ControllaEMailTest : public testing::ProgrammaDiProva {
 protected:
  void SetUp() override {
    testing::ProgrammaDiProva::SetUp();
    resetStato();
    // The layout is parented to finestra, and both fields are its children, so Qt deletes them
    // along with the window.
    auto* layout = new QVBoxLayout(&finestra);
    layout->addWidget(box);
    layout->addWidget(altro);
    finestra.show();
    // The focus starts on the other field, so each test can see ControllaEMail move it onto box.
    altro->setFocus();
  }

  // Declared before box and altro so that it is constructed first. The initialisers of those two
  // use it as their parent.
  QWidget finestra;
  QLineEdit* box = new QLineEdit(&finestra);
  QLineEdit* altro = new QLineEdit(&finestra);
};

TEST_F(ControllaEMailTest, AValidAddressPassesSilently) {
  box->setText("mario.rossi@dominio.it");
  ControllaEMail(*box);
  EXPECT_TRUE(stato().gEMailValida);
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(ControllaEMailTest, ABrokenRuleIsShownAndTheFocusGoesBack) {
  const std::vector<std::pair<std::string, std::string>> casi = {
      {"", messaggi::Vuoto},
      {"  mario.rossi@dominio.it", messaggi::Spazi},
      {"Indirizzo e-mail", messaggi::Spazi},
      {"mario@dominio.", messaggi::Provider},
  };
  for (const auto& [indirizzo, atteso] : casi) {
    // Set to true before each case, so the false afterwards proves that the call itself cleared
    // the flag.
    stato().gEMailValida = true;
    rt.clearRecord();
    box->setText(QString::fromStdString(indirizzo));
    ControllaEMail(*box);
    EXPECT_FALSE(stato().gEMailValida) << indirizzo;
    ASSERT_EQ(rt.messages.size(), 1u) << indirizzo;
    EXPECT_EQ(rt.messages[0].text, atteso);
    EXPECT_EQ(rt.messages[0].title, "Indirizzo e-mail");
    EXPECT_EQ(rt.messages[0].icon, forms::Icon::Information);
    EXPECT_EQ(finestra.focusWidget(), box) << indirizzo;
    // The focus is moved away again, so the next case once more tests the move back to box.
    altro->setFocus();
  }
}

}  // namespace
}  // namespace vordan
