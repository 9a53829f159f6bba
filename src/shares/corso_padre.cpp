// The parent-course window: labels filled from the course read at loading.
#include "shares/corso_padre.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "shares/corso_padre_form.h"

namespace vordan::shares {

CorsoPadre::CorsoPadre(QWidget* genitore) : forms::Form("CorsoPadre", genitore) {
  setWindowTitle(forms::toQt("Corso in cui si realizza l'integrazione"));
  auto* griglia = new QGridLayout(this);
  const auto riga = [&](int r, const char* didascalia, const char* nome) {
    if (didascalia != nullptr) griglia->addWidget(forms::newLabel(this, "", didascalia), r, 0);
    griglia->addWidget(forms::newLabel(this, nome), r, 1);
  };
  riga(0, "Num. Corso", "lblProgrAttivita");
  riga(1, "Anno Inizio", "lblAnnoInizio");
  riga(2, "Accor.", "lblAccorp");
  riga(3, "Anno Gestione", "lblAnnoFormativo");
  riga(4, nullptr, "lblQualiCap");
  // The site block: its caption sits between two frame shapes, hidden as one.
  griglia->addWidget(forms::newLabel(this, "Shape1"), 5, 0);
  griglia->addWidget(forms::newLabel(this, "Label34", "Componente"), 5, 0);
  griglia->addWidget(forms::newLabel(this, "Shape2"), 5, 0);
  griglia->addWidget(forms::newLabel(this, "lblCompo"), 5, 1);
  griglia->addWidget(forms::newLabel(this, "lblDenCompo"), 5, 2);
  auto* cmdConfer = forms::newButton(this, "cmdConfer", "OK");
  griglia->addWidget(cmdConfer, 6, 2);
  connect(cmdConfer, &QPushButton::clicked, this, [this] { unload(); });
}

void CorsoPadre::onLoad() { corso_ = LeggiCorsoPadre(connessione(), stato().gIdCorsoPadre); }

void CorsoPadre::onActivate() {
  forms::runTime().setHourglass(false);
  if (!corso_) {
    forms::MsgBox("ANOMALIA: Corso non trovato ! ", forms::Buttons::OK, forms::Icon::Critical,
                  "Corso padre");
    unload();
    return;
  }
  const auto scrivi = [this](const char* nome, const std::string& testo) {
    control<QLabel>(nome)->setText(forms::toQt(testo));
  };
  scrivi("lblProgrAttivita", corso_->lblProgrAttivita);
  scrivi("lblAnnoInizio", corso_->lblAnnoInizio);
  scrivi("lblAccorp", corso_->lblAccorp);
  scrivi("lblAnnoFormativo", stato().gAnnoFormativo);
  scrivi("lblQualiCap", corso_->lblQualiCap);
  scrivi("lblCompo", corso_->lblCompo);
  scrivi("lblDenCompo", corso_->lblDenCompo);
  for (const char* nome : {"Label34", "Shape1", "Shape2", "lblCompo", "lblDenCompo"})
    control<QLabel>(nome)->setVisible(!stato().gDirettivaMultiop);
}

void CorsoPadre::onUnload(bool& cancel) {
  (void)cancel;
  corso_.reset();
}

void MostraCorsoPadre() {
  CorsoPadre finestra;
  forms::runTime().showModal(finestra);
}

}  // namespace vordan::shares
