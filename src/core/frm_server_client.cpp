#include "core/frm_server_client.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/cfileini.h"
#include "core/prima_installazione.h"
#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"

namespace vordan {

namespace {

QLabel* etichetta(QWidget* padre, const char* nome, const char* testo) {
  QLabel* label = forms::newLabel(padre, nome, testo);
  label->setWordWrap(true);
  return label;
}

// An option cleared even though it belongs to an exclusive group.
void deseleziona(QRadioButton* opzione) {
  opzione->setAutoExclusive(false);
  opzione->setChecked(false);
  opzione->setAutoExclusive(true);
}

}  // namespace

frmServerClient::frmServerClient() : Form("frmServerClient") {
  setWindowTitle(QStringLiteral("Versione dell'applicativo"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      etichetta(this, "lblTipo", "Scegliere il tipo di installazione: SERVER o CLIENT"));

  auto* opzioni = new QHBoxLayout;
  optServer_ = forms::newOption(this, "optServer", "SERVER");
  optClient_ = forms::newOption(this, "optClient", "CLIENT");
  opzioni->addWidget(optServer_);
  opzioni->addWidget(optClient_);
  opzioni->addStretch();
  layout->addLayout(opzioni);

  layout->addWidget(etichetta(this, "lblNota",
                              " NOTA: Nel caso di installazione in locale monoutente (stand "
                              "alone), scegliere la modalità SERVER."));
  layout->addWidget(etichetta(
      this, "lblSpiegazione",
      " L'installazione SERVER permette l'installazione della\n"
      "base dati ed il relativo aggiornamento. Ad un SERVER\n"
      "si connetteranno tutte le altre postazioni chiamate\n"
      "CLIENT. I CLIENT potranno gestire giustifiativi e\n"
      "quote parte al pari del SERVER ma non potranno accedere a tutte le funzioni "
      "dell'applicativo come ad esempio effettuare aggiornamenti della base dati."));

  auto* pulsanti = new QHBoxLayout;
  cmdOK_ = forms::newButton(this, "cmdOK", "OK");
  cmdOK_->setDefault(true);
  cmdAnnulla_ = forms::newButton(this, "cmdAnnulla", "Annulla");
  pulsanti->addStretch();
  pulsanti->addWidget(cmdOK_);
  pulsanti->addWidget(cmdAnnulla_);
  layout->addLayout(pulsanti);

  connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdAnnulla_, &QPushButton::clicked, this, [] { confermaInterruzioneInstallazione(); });
  setMinimumWidth(460);
}

void frmServerClient::onLoad() {
  stato().gRuoloPostazione.clear();
  deseleziona(optServer_);
  deseleziona(optClient_);
}

void frmServerClient::cmdOK_Click() {
  StatoGlobale& s = stato();
  if (!optServer_->isChecked() && !optClient_->isChecked()) {
    forms::MsgBox("Scegliere la versione dell'applicativo: SERVER o CLIENT", forms::Buttons::OK,
                  forms::Icon::Critical, TitoloControlloDati);
    return;
  }
  if (optServer_->isChecked()) {
    s.gRuoloPostazione = "SERVER";
  } else {
    s.gRuoloPostazione = "CLIENT";
    rinominaFileClient();
  }
  cFileINI& ini = fileINI();
  ini.setSezione("Installazione");
  ini.Scrivi("Versione", s.gRuoloPostazione);
  unload();
}

}  // namespace vordan
