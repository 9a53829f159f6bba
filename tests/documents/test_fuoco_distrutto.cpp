// The document editor destroyed while one of its euro or date boxes has the focus: the
// box's leaving rules must not run on a box (or a window) that is being torn down, so no
// message comes and nothing is written into it.
#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base_dati_core.h"
#include "core/stato_cerca.h"
#include "core/stato_globale.h"
#include "documents/fatture.h"
#include "registro_prova.h"

namespace vordan::documents {
namespace {

class FuocoDistrutto : public testing::ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    stato().gGrupOpe = "A";
    stato().gOperatore = "7";
    prova::tipiGiustificativo(connessione());
    StatoCerca& s = statoCerca();
    s.gNuovoGiustificativo = true;
    s.gTipoGiustifFatture = "1 - Fattura";
    s.gProgrGiustificativo = "";
    s.gChiamanteFatture = "CERCA";
  }
};

// Shows `finestra` for real and puts the focus into `box`, as a click would.
void fuocoIn(QWidget& finestra, QLineEdit* box) {
  finestra.show();
  finestra.activateWindow();
  QApplication::processEvents();
  box->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(box->hasFocus());
}

TEST_F(FuocoDistrutto, TheEditorDestroyedWithTheFocusInAnAmountOrDateBoxRunsNoLeavingRule) {
  struct Caso {
    const char* box;
    const char* testo;  // what the user left in it: leaving it normally would be refused
  };
  const Caso casi[] = {
      {"txtImponibileTotEuro", "12,a"},
      {"txtIVATotEuro", "1,2,3"},
      {"txtAltriOneriEuro", "x"},
      {"MaskData", "31/02/20"},
      {"maskDataQuietanza", "1"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.box);
    auto editor = std::make_unique<Fatture>(connessione());
    editor->load();
    ASSERT_TRUE(editor->isLoaded());
    editor->runActivate();
    auto* box = editor->control<QLineEdit>(c.box);
    ASSERT_NE(box, nullptr);
    fuocoIn(*editor, box);
    box->setText(QString::fromUtf8(c.testo));
    rt.clearRecord();

    editor.reset();
    QApplication::processEvents();

    EXPECT_TRUE(rt.messages.empty()) << rt.messages.front().text;
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
  }
}

// The rule itself still runs when the box is left while the editor lives: the case above
// is quiet because of the destruction, not because the rule never fires.
TEST_F(FuocoDistrutto, LeavingTheEuroBoxOfALiveEditorStillRefusesText) {
  auto editor = std::make_unique<Fatture>(connessione());
  editor->load();
  editor->runActivate();
  auto* euro = editor->control<QLineEdit>("txtImponibileTotEuro");
  fuocoIn(*editor, euro);
  euro->setText("12,a");
  rt.clearRecord();
  editor->control<QLineEdit>("Txt_descr")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages.front().text, "Formato dell'importo non valido");
  editor->unload();
}

}  // namespace
}  // namespace vordan::documents
