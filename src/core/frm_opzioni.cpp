#include "core/frm_opzioni.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <string>

#include "core/aiuto.h"
#include "core/controlli_campo_qt.h"
#include "core/impostazioni_utente.h"
#include "core/opzioni_evidenziazione.h"
#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"

namespace vordan {

namespace {

constexpr long ArgomentoAiutoOpzioni = 18700;
constexpr const char* SuggerimentoEMail = "Indirizzo e-mail...";

}  // namespace

frmOpzioni::frmOpzioni() : Form("frmOpzioni") {
  setWindowTitle(QStringLiteral("Opzioni"));
  auto* layout = new QVBoxLayout(this);

  auto* Frame1 =
      forms::newGroupBox(this, "Frame1", "Visualizzazione testo al passaggio del mouse");
  auto* caselle = new QVBoxLayout(Frame1);
  ckSottolinea_ = forms::newCheckBox(Frame1, "ckSottolinea", "Sottolinea");
  ckAumenta_ = forms::newCheckBox(Frame1, "ckAumenta", "Aumenta dimensione");
  ckCambia_ = forms::newCheckBox(Frame1, "ckCambia", "Cambia colore");
  for (QCheckBox* casella : {ckSottolinea_, ckAumenta_, ckCambia_}) {
    caselle->addWidget(casella);
    connect(casella, &QCheckBox::toggled, this, [this] { OpzioniModificate_ = true; });
  }
  layout->addWidget(Frame1);

  auto* fRete = forms::newGroupBox(this, "fRete");
  auto* rete = new QHBoxLayout(fRete);
  txtEmail_ = forms::newTextBox(fRete, "txtEmail");
  txtEmail_->setMinimumWidth(260);
  rete->addWidget(forms::newLabel(fRete, "Label2", "E-mail"));
  rete->addWidget(txtEmail_, 1);
  connect(txtEmail_, &QLineEdit::textChanged, this, [this] { OpzioniModificate_ = true; });
  layout->addWidget(fRete);

  auto* pulsanti = new QHBoxLayout;
  cmdSalva_ = forms::newButton(this, "cmdSalva", "Salva");
  cmdAnnulla_ = forms::newButton(this, "cmdAnnulla", "Annulla");
  pulsanti->addStretch();
  pulsanti->addWidget(cmdSalva_);
  pulsanti->addWidget(cmdAnnulla_);
  layout->addLayout(pulsanti);

  connect(cmdSalva_, &QPushButton::clicked, this, [this] { cmdSalva_Click(); });
  connect(cmdAnnulla_, &QPushButton::clicked, this, [this] { unload(); });
  auto* aiuto = new QShortcut(QKeySequence::HelpContents, this);
  connect(aiuto, &QShortcut::activated, this, [] { MostraAiuto(ArgomentoAiutoOpzioni); });
}

void frmOpzioni::onLoad() {
  txtEmail_->setText(forms::toQt(EMailSalvata(SuggerimentoEMail)));
  const OpzioniEvidenziazione opzioni = OpzioniEvidenziazioneSalvate();
  ckSottolinea_->setChecked(opzioni.sottolinea);
  ckAumenta_->setChecked(opzioni.aumenta);
  ckCambia_->setChecked(opzioni.cambia);
  OpzioniModificate_ = false;
}

void frmOpzioni::onUnload(bool& cancel) {
  if (!OpzioniModificate_) return;
  const forms::Answer risposta =
      forms::MsgBox("Salvare le modifiche effettuate?", forms::Buttons::YesNo,
                    forms::Icon::Information, "Salvataggio");
  if (risposta == forms::Answer::Yes) cancel = !SalvaOpzioni();
}

bool frmOpzioni::SalvaOpzioni() {
  ControllaEMail(*txtEmail_);
  if (!stato().gEMailValida) return false;
  const OpzioniEvidenziazione opzioni{ckSottolinea_->isChecked(), ckAumenta_->isChecked(),
                                      ckCambia_->isChecked()};
  SalvaEMail(forms::fromQt(txtEmail_->text()));
  SalvaOpzioniEvidenziazione(opzioni);
  AdottaOpzioniEvidenziazione(opzioni);
  OpzioniModificate_ = false;
  return true;
}

void frmOpzioni::cmdSalva_Click() {
  if (SalvaOpzioni()) unload();
}

}  // namespace vordan
