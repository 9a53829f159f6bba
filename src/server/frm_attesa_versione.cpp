/*
 * Shows a window while a version request waits and turns the user's ways of leaving it into a
 * cancel of that request. attesa(true) shows it modeless and focuses Annulla. attesa(false) marks
 * the wait ended and unloads it. Annulla, Esc and the close button all call
 * AnnullaRichiestaInCorso on the bound transfer control.
 */
#include "server/frm_attesa_versione.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "server/invia_e_attendi.h"

namespace vordan::server {

FrmAttesaVersione::FrmAttesaVersione(transfer::TransferControl& controllo, const char* notaAnnulla)
    : Form("frmAttesaVersione"), controllo_(controllo) {
  setWindowTitle(QStringLiteral("Controllo Versione"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  QLabel* testo = forms::newLabel(this, "lblAttesa",
                                  "Verifica della versione dell'applicativo presso il server "
                                  "della Regione in corso, attendere prego ...");
  testo->setWordWrap(true);
  QFont evidente = testo->font();
  evidente.setBold(true);
  testo->setFont(evidente);
  layout->addWidget(testo);
  QLabel* annulla = forms::newLabel(this, "lblAnnulla", notaAnnulla);
  annulla->setWordWrap(true);
  layout->addWidget(annulla);
  cmdAnnulla_ = forms::newButton(this, "cmdAnnulla", "Annulla");
  auto* comandi = new QHBoxLayout;
  comandi->addStretch();
  comandi->addWidget(cmdAnnulla_);
  layout->addLayout(comandi);
  setFixedWidth(420);
  connect(cmdAnnulla_, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
}

void FrmAttesaVersione::attesa(bool inAttesa) {
  // The flag is set before unload(), so that onUnload lets this close through instead of
  // cancelling again.
  attesaFinita_ = !inAttesa;
  if (inAttesa) {
    forms::runTime().showModeless(*this);
    cmdAnnulla_->setFocus();
  } else {
    unload();
  }
}

// Cancels only the request; the window stays up until the wait ends and attesa(false) takes it
// down.
void FrmAttesaVersione::cmdAnnulla_Click() { AnnullaRichiestaInCorso(controllo_); }

void FrmAttesaVersione::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    cmdAnnulla_Click();
    return;
  }
  Form::keyPressEvent(evento);
}

void FrmAttesaVersione::onUnload(bool& cancel) {
  // While the wait goes on, a close is refused and turned into Annulla.
  if (attesaFinita_) return;
  cancel = true;
  cmdAnnulla_Click();
}

}  // namespace vordan::server
