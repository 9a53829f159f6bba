// The method choice: CONFERMA opens the form of the chosen method and closes the dialog.
#include <gtest/gtest.h>

#include <QRadioButton>

#include <algorithm>

#include "comandi_form.h"
#include "dati_rendicon.h"
#include "shares/sel_metodo_imp.h"
#include "shares/sel_metodo_imp_form.h"

namespace vordan::testing {
namespace {

// MetodoImp only gives these cases their own fixture name; all the data and the scripted run time
// come from ConRendicon.
class MetodoImp : public ConRendicon {};

TEST_F(MetodoImp, DefaultChoiceOpensTheActivityFormOtherChoiceDoesNot) {
  // Each option is run as its own pass. The record is cleared first, so modalForms holds only the
  // forms opened in that pass, and SCOPED_TRACE names the option in any failure.
  for (const char* opzione : {"optGsuAF", "optAFsuG"}) {
    SCOPED_TRACE(opzione);
    rt.clearRecord();
    bool chiuso = false;
    rt.onModal([&](forms::Form& f) {
      f.control<QRadioButton>(opzione)->setChecked(true);
      prova::clicca(f, "cmdConfer");
      // The flag is set right after the click, so it shows that CONFERMA itself unloaded the form.
      chiuso = !f.isLoaded();
    });
    shares::MostraSelMetodoImp();
    EXPECT_TRUE(chiuso);
    const bool attivita =
        std::find(rt.modalForms.begin(), rt.modalForms.end(), "Rendicon") != rt.modalForms.end();
    // Only optGsuAF leads to Rendicon. The front entry shows that the choice dialog came before
    // any form it opened.
    EXPECT_EQ(attivita, std::string(opzione) == "optGsuAF");
    EXPECT_EQ(rt.modalForms.front(), "SelMetodoImp");
  }
}

TEST_F(MetodoImp, AnnullaClosesWithoutOpeningAnything) {
  rt.onModal([](forms::Form& f) { prova::clicca(f, "cmdAnnul"); });
  shares::MostraSelMetodoImp();
  EXPECT_EQ(rt.modalForms, std::vector<std::string>{"SelMetodoImp"});
}

}  // namespace
}  // namespace vordan::testing
