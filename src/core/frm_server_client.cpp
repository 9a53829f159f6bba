#include "core/frm_server_client.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/cfileini.h"
#include "core/prima_installazione.h"
#include "core/stato_globale.h"
#include "platform/forms/runtime.h"

namespace vordan {

namespace {

QLabel* etichetta(QWidget* padre, const char* nome, const char* testo) {
  auto* label = new QLabel(QString::fromUtf8(testo), padre);
  label->setObjectName(QString::fromLatin1(nome));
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
  setWindowTitle(QString::fromUtf8("Versione dell'applicativo"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      etichetta(this, "lblTipo", "Scegliere il tipo di installazione: SERVER o CLIENT"));

  auto* opzioni = new QHBoxLayout;
  optServer_ = new QRadioButton(QStringLiteral("SERVER"), this);
  optServer_->setObjectName("optServer");
  optClient_ = new QRadioButton(QStringLiteral("CLIENT"), this);
  optClient_->setObjectName("optClient");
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
  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName("cmdOK");
  cmdOK_->setDefault(true);
  cmdAnnulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  cmdAnnulla_->setObjectName("cmdAnnulla");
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
