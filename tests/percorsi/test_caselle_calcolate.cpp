// The boxes a window computes, met by the user's hand: every way of reaching one (a click,
// keys, a paste, the box's menu, a drop, the wheel, Enter) leaves every box of the window
// as it was, and nothing the hand tried reaches the database.
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "casella_calcolata.h"
#include "comandi_form.h"
#include "quote.h"

namespace vordan::percorsi {
namespace {

class CaselleCalcolate : public PercorsoConQuote {
 protected:
  // The boxes of `f` the user sees and may reach but not change.
  static std::vector<QLineEdit*> caselleBloccate(forms::Form& f) {
    std::vector<QLineEdit*> bloccate;
    for (QLineEdit* b : f.findChildren<QLineEdit*>())
      if (b->isReadOnly() && b->isEnabled() && b->isVisible()) bloccate.push_back(b);
    return bloccate;
  }

  std::string quote() {
    return valore("SELECT group_concat(ProgrGiustificativo || '=' || QuotaParteEuro || '/' || "
                  "QuotaParte, ' ') FROM GiustifCorsi WHERE ProgrGiustificativo <> '000000'") +
           " " +
           valore("SELECT group_concat(ProgrGiustificativo || '=' || round(ImportoParzialeEuro, 2), ' ') "
                  "FROM ElencoGiustif WHERE AnnualitaCif = '9999'");
  }
};

// The shares by activity, browsing the saved shares: the share's amount in euro and its lire
// twin, the remaining amounts and the totals are shown, not typed. A "." typed into the euro
// box (which its key filter turns into ",") used to land there and empty the lire twin; a
// letter typed there was refused with a notice, as if the box took keys at all.
TEST_F(CaselleCalcolate, TheSharesByActivityKeepTheirShownAmountsWhateverTheHandTries) {
  const std::string salvate = quote();
  ASSERT_NE(salvate.find("000001="), std::string::npos) << salvate;
  std::vector<std::string> toccate;
  inFinestra("SelMetodoImp", [&](forms::Form& metodo) {
    inFinestra("Rendicon", [&](forms::Form& r) {
      QLineEdit* euro = r.control<QLineEdit>("txt_importoEuro");
      ASSERT_NE(euro, nullptr);
      ASSERT_FALSE(euro->text().isEmpty()) << "a saved share is shown";
      // On screen and active, as the user meets it, with its summary open.
      r.show();
      r.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
      prova::clicca(r, "Cmd_Visualiz");
      for (QLineEdit* b : caselleBloccate(r)) {
        toccate.push_back(b->objectName().toStdString());
        ASSERT_NO_FATAL_FAILURE(prova::toccaCasellaCalcolata(r, b));
      }
      // The share opened for a change and confirmed untouched stays as it was.
      prova::clicca(r, "Cmd_Modifica");
      prova::clicca(r, "cmd_salva");
      r.hide();
      prova::clicca(r, "cmdEsci");
    });
    prova::clicca(metodo, "cmdConfer");
  });
  premiComando("cmdQP");
  EXPECT_NE(std::find(toccate.begin(), toccate.end(), "txt_importoEuro"), toccate.end())
      << ::testing::PrintToString(toccate);
  EXPECT_EQ(quote(), salvate) << ::testing::PrintToString(notizie());
}

}  // namespace
}  // namespace vordan::percorsi
