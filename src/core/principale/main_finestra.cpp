#include "core/principale/main_finestra.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

#include "core/principale/mdi_main.h"

namespace vordan {

namespace {
Main* istanza = nullptr;
}  // namespace

Main::Main() : Form("Main") {
  setWindowTitle(QStringLiteral("Vordan"));
  resize(900, 640);
}

Main& finestraPrincipale(MDI_Main& cornice) {
  if (!istanza) {
    istanza = new Main;
    // The frame's area owns the window from here on.
    cornice.area().addSubWindow(istanza)->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  return *istanza;
}

void chiudiFinestraPrincipale() { istanza = nullptr; }

}  // namespace vordan
