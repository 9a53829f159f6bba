#include "transmission/frm_inet.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>
#include <memory>

#include "core/aiuto.h"
#include "core/controlli_campo_qt.h"
#include "core/errore_intercettato.h"
#include "core/form_con_aiuto.h"
#include "core/stato_globale.h"
#include "platform/forms/command_icon.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/clock.h"
#include "platform/transfer/transfer_control.h"
#include "server/controllo_trasferimento.h"
#include "server/invia_e_attendi.h"
#include "server/stato_richiesta.h"
#include "transmission/diario_trasmissioni.h"
#include "transmission/invio_dati.h"
#include "transmission/comando_in_corso.h"

namespace vordan::transmission {

namespace {

constexpr long ArgomentoAiuto = 30400;

class FrmInet final : public FormConAiuto {
 public:
  FrmInet();

 protected:
  void onLoad() override;
  void onActivate() override;
  // No way out while the export or a request runs: their end writes into this window. A
  // request is cancelled first, so the steps end soon after.
  void onUnload(bool& cancel) override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void Cmd_Send_Click();
  void invia();

  QLineEdit* txFrom = nullptr;
  QPushButton* Cmd_Send = nullptr;
  QPushButton* cmdAiuto = nullptr;
  QPushButton* Cmd_Esci = nullptr;
  QLabel* Panel_Attesa = nullptr;
  std::unique_ptr<transfer::TransferControl> Inet;
  StatoRichiesta richiesta_;
  // The control takes one request at a time, and an export must not start twice: a press
  // while one runs is ignored.
  bool inCorso_ = false;
};

FrmInet::FrmInet() : FormConAiuto("frmInet", ArgomentoAiuto) {
  setWindowTitle(forms::toQt("Invio dati di spesa"));
  auto* layout = new QVBoxLayout(this);

  auto* mittente = new QHBoxLayout;
  mittente->addWidget(forms::newLabel(this, "Label1", "Mittente:"));
  txFrom = forms::newTextBox(this, "txFrom");
  txFrom->installEventFilter(this);
  mittente->addWidget(txFrom, 1);
  layout->addLayout(mittente);
  layout->addWidget(
      forms::newLabel(this, "Label2", "Cliccare il pulsante per l'invio dei dati di costo..."));

  Panel_Attesa = forms::newLabel(this, "Panel_Attesa", "Estrazione dati in corso...");
  Panel_Attesa->setFrameShape(QFrame::Panel);
  Panel_Attesa->setAlignment(Qt::AlignCenter);
  layout->addWidget(Panel_Attesa);

  Cmd_Send = forms::newButton(this, "Cmd_Send", "Invia");
  cmdAiuto = forms::newButton(this, "cmdAiuto", "Aiuto");
  cmdAiuto->setIcon(forms::standardIconFor(cmdAiuto, QStyle::SP_DialogHelpButton));
  Cmd_Esci = forms::newButton(this, "Cmd_Esci", "Esci");
  Cmd_Esci->setIcon(forms::standardIconFor(Cmd_Esci, QStyle::SP_DialogCloseButton));
  auto* comandi = new QHBoxLayout;
  comandi->addWidget(Cmd_Send);
  comandi->addStretch();
  comandi->addWidget(cmdAiuto);
  comandi->addWidget(Cmd_Esci);
  layout->addLayout(comandi);

  connect(Cmd_Send, &QPushButton::clicked, this, [this] { Cmd_Send_Click(); });
  connect(cmdAiuto, &QPushButton::clicked, this, [] { MostraAiuto(ArgomentoAiuto); });
  // While a request runs, Esci cancels it and the window's steps go on from the failure.
  connect(Cmd_Esci, &QPushButton::clicked, this, [this] {
    if (Inet && AnnullaRichiestaInCorso(*Inet)) return;
    if (!inCorso_) unload();
  });
  setMinimumWidth(420);
}

void FrmInet::onLoad() {
  Panel_Attesa->hide();
  richiesta_ = StatoRichiesta{};
  inCorso_ = false;
}

void FrmInet::onUnload(bool& cancel) {
  if (Inet) AnnullaRichiestaInCorso(*Inet);
  cancel = inCorso_;
}

void FrmInet::onActivate() {
  txFrom->setFocus();
  // Without a window system the focus event may not come; the field is filled all the same.
  txFrom->setText(forms::toQt(EMailInvioSalvata()));
  txFrom->selectAll();
}

// Every time the field takes the focus it shows the remembered address again, selected.
bool FrmInet::eventFilter(QObject* oggetto, QEvent* evento) {
  if (oggetto == txFrom && evento->type() == QEvent::FocusIn) {
    txFrom->setText(forms::toQt(EMailInvioSalvata()));
    txFrom->selectAll();
  }
  return FormConAiuto::eventFilter(oggetto, evento);
}

void FrmInet::Cmd_Send_Click() {
  EseguiUnaVoltaAllaVolta(inCorso_, *Panel_Attesa, [this] { invia(); });
}

void FrmInet::invia() {
  ControllaEMail(*txFrom);
  if (!stato().gEMailValida) return;
  const std::string indirizzo = forms::fromQt(txFrom->text());
  SalvaEMailInvio(indirizzo);
  forms::ScopedHourglass clessidra;
  if (!Inet) Inet = NuovoControlloTrasferimento();
  if (!ControlloVer(*Inet, richiesta_)) return;

  Panel_Attesa->show();
  forms::DoEvents();
  const std::string nome = EsportaPraticaDiLavoro(indirizzo);
  if (nome.empty()) {
    Panel_Attesa->hide();
    return;
  }
  const std::string corpo = ComponiPacchettoInvio(nome);
  Panel_Attesa->hide();
  clessidra.off();
  forms::DoEvents();

  const Date inizio = text::Now();
  InviaPacchetto(*Inet, richiesta_, corpo);
  const Date fineTrasm = text::Now();
  ConcludiInvio(richiesta_, {nome, SoloGiorno(inizio), SoloOra(inizio), SoloOra(fineTrasm)});
  inCorso_ = false;
  unload();
}

}  // namespace

void MostraInvioDati() {
  FrmInet finestra;
  forms::runTime().showModal(finestra);
}

}  // namespace vordan::transmission
