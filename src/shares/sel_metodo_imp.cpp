/*
 * Shows the choice between imputing shares by activity and by document. CONFERMA shows a waiting
 * panel and the hourglass, opens the chosen form and then unloads the dialog. MostraSelMetodoImp
 * owns the window for the length of its modal run.
 */
#include "shares/sel_metodo_imp.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/aiuto.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "shares/rendicon.h"
#include "shares/rendicon_r.h"
#include "shares/sel_metodo_imp_form.h"

namespace vordan::shares {

namespace {
constexpr long ArgomentoAiutoMetodo = 30300;
}

SelMetodoImp::SelMetodoImp() : FormConAiuto("SelMetodoImp", ArgomentoAiutoMetodo) {
  setWindowTitle(forms::toQt("Rilevazione Spese - metodo di imputazione"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(forms::newLabel(this, "Label1",
                               "Selezionare il metodo di imputazione delle quote parte:"));
  optGsuAF_ = forms::newOption(this, "optGsuAF",
                               "   giustificativi di spesa sulle attività formative");
  optAFsuG_ = forms::newOption(this, "optAFsuG",
                               "   attività formative sui giustificativi di spesa");
  v->addWidget(optGsuAF_);
  v->addWidget(optAFsuG_);
  v->addWidget(forms::newLabel(this, "Label2", "( in questa modalità non sono gestibili i CIF)"));
  cmdConfer_ = forms::newButton(this, "cmdConfer", "CONFERMA");
  auto* annul = forms::newButton(this, "cmdAnnul", "Annulla");
  auto* aiuto = forms::newButton(this, "cmdAiuto", "?");
  for (QPushButton* b : {cmdConfer_, annul, aiuto}) {
    // No button becomes the default just by taking focus, so Enter does not press whichever one is
    // focused.
    b->setAutoDefault(false);
    v->addWidget(b);
  }
  Panel_Attesa_ = forms::newLabel(this, "Panel_Attesa", "Estrazione dati in corso...");
  v->addWidget(Panel_Attesa_);
  connect(cmdConfer_, &QPushButton::clicked, this, [this] { cmdConfer_Click(); });
  connect(annul, &QPushButton::clicked, this, [this] { cmdAnnul_Click(); });
  connect(aiuto, &QPushButton::clicked, this, [] { MostraAiuto(ArgomentoAiutoMetodo); });
}

void SelMetodoImp::onLoad() {
  Panel_Attesa_->hide();
  // Pending events are processed so the panel is hidden before the first paint, and the first
  // option is preset.
  forms::DoEvents();
  optGsuAF_->setChecked(true);
}

void SelMetodoImp::onActivate() { cmdConfer_->setFocus(); }

void SelMetodoImp::cmdAnnul_Click() { unload(); }

void SelMetodoImp::cmdConfer_Click() {
  // The panel is shown and events are processed so the panel is painted before the chosen form
  // starts its possibly long read.
  Panel_Attesa_->show();
  forms::DoEvents();
  forms::runTime().setHourglass(true);
  // The first option opens the form by activity; any other state opens the form by document.
  if (optGsuAF_->isChecked())
    MostraRendicon();
  else
    MostraRendiconR();
  // The chosen form hides the panel and restores the pointer when it activates; a form
  // that never got that far must not leave them behind.
  Panel_Attesa_->hide();
  forms::runTime().setHourglass(false);
  unload();
}

void MostraSelMetodoImp() {
  // The window lives on the stack and is destroyed when the modal run returns.
  SelMetodoImp finestra;
  forms::runTime().showModal(finestra);
}

}  // namespace vordan::shares
