#include "principale/mdi_main.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <memory>

#include "principale/main_finestra.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"

namespace vordan {

namespace {
std::unique_ptr<MDI_Main>& istanza() {
  static std::unique_ptr<MDI_Main> cornice;
  return cornice;
}
}  // namespace

MDI_Main::MDI_Main() : Form("MDI_Main") {
  setWindowTitle(QStringLiteral("Pratovel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  area_ = new QMdiArea(this);
  // A main window larger than the frame (a large font on a small screen) scrolls inside it:
  // without scroll bars the area would take the window's smallest size, and the frame
  // would pass the screen's edges.
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  layout->addWidget(area_);
  resize(1024, 720);
}

MDI_Main::~MDI_Main() = default;

void MDI_Main::onActivate() {
  Main* finestra = nullptr;
  {
    // Also a Load that fails gives the pointer back before its error reaches the user.
    const forms::ScopedHourglass clessidra;
    finestra = &finestraPrincipale(*this);
    finestra->load();
  }
  forms::runTime().showModeless(*finestra);
}

MDI_Main& cornicePrincipale() {
  if (!istanza()) istanza() = std::make_unique<MDI_Main>();
  return *istanza();
}

bool cornicePrincipaleMostrata() { return istanza() && istanza()->isLoaded(); }

void chiudiCornicePrincipale() {
  chiudiFinestraPrincipale();
  istanza().reset();
}

}  // namespace vordan
