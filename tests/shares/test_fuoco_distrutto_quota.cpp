// The cost-share form by activity destroyed while its euro box has the focus: the box's
// leaving check must not run while the window is being torn down.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <memory>

#include "dati_rendicon.h"
#include "shares/rendicon_form.h"

namespace vordan::testing {
namespace {

using shares::Rendicon;

class FuocoDistruttoQuota : public ConRendicon {};

TEST_F(FuocoDistruttoQuota, TheFormDestroyedWithTheFocusInItsEuroBoxRunsNoLeavingCheck) {
  documento("000001", 1, 400);
  quota("000001", 101, "a", 1, 600, 1161762);
  auto finestra = std::make_unique<Rendicon>();
  finestra->load();
  ASSERT_TRUE(finestra->isLoaded());
  finestra->runActivate();
  finestra->show();
  finestra->activateWindow();
  QApplication::processEvents();
  QLineEdit* euro = finestra->txt_importoEuro;
  euro->setEnabled(true);
  euro->setReadOnly(false);
  euro->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(euro->hasFocus());
  // Left normally, this text would be refused with "Formato dell'importo non valido".
  euro->setText("12,a");
  rt.clearRecord();

  finestra.reset();
  QApplication::processEvents();

  EXPECT_TRUE(rt.messages.empty()) << rt.messages.front().text;
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

}  // namespace
}  // namespace vordan::testing
