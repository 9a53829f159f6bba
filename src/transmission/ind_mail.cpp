/*
 * A modal window that asks for the sender's e-mail address and, on confirmation, runs the working
 * dossier's export and keeps the resulting package body in the global state. Confirmation checks
 * the field through ControllaEMail and goes on only when gEMailValida is then true: the address is
 * saved, exported and the window closes. The event filter refills the field from the saved address
 * whenever it gains focus and lights the Conferma caption while the mouse is over the image
 * button. Closing without a valid address asks whether to enter one now.
 */
#include "transmission/ind_mail.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>

#include "core/controlli_campo_qt.h"
#include "core/errore_intercettato.h"
#include "core/stato_globale.h"
#include "platform/forms/command_icon.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "transmission/invio_dati.h"
#include "transmission/comando_in_corso.h"

namespace vordan::transmission {

namespace {

class IndMail final : public forms::Form {
 public:
  IndMail();

 protected:
  void onLoad() override;
  void onUnload(bool& cancel) override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void Img_Conferma_Click();
  void conferma();
  void riempiIndirizzo();
  void coloraConferma(bool sopra);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Txt_EMail = nullptr;
  QPushButton* Img_Conferma = nullptr;
  QLabel* lblConferma = nullptr;
  QPushButton* Cmd_X = nullptr;
  QLabel* Panel_Attesa = nullptr;
  // An export must not start twice: a click while one runs is ignored.
  bool inCorso_ = false;
};

IndMail::IndMail() : Form("IndMail") {
  // Mouse tracking on the window and on the watched children delivers MouseMove events without a
  // button pressed, so the caption can follow the pointer.
  setMouseTracking(true);
  auto* layout = new QVBoxLayout(this);
  Label1 = forms::newLabel(this, "Label1", "@@@ Inserire il proprio indirizzo e-mail @@@");
  Label2 = forms::newLabel(this, "Label2",
                           "Prima di procedere alla copia di backup è necessario inserire il "
                           "proprio indirizzo di posta elettronica.");
  Label2->setWordWrap(true);
  layout->addWidget(Label1);
  layout->addWidget(Label2);

  Txt_EMail = forms::newTextBox(this, "Txt_EMail");
  layout->addWidget(Txt_EMail);

  auto* riga = new QHBoxLayout;
  Img_Conferma = forms::newButton(this, "Img_Conferma", "");
  Img_Conferma->setIcon(forms::standardIconFor(Img_Conferma, QStyle::SP_DialogApplyButton));
  Img_Conferma->setFlat(true);
  lblConferma = forms::newLabel(this, "lblConferma", "Conferma");
  Cmd_X = forms::newButton(this, "Cmd_X", "Chiudi");
  riga->addWidget(Img_Conferma);
  riga->addWidget(lblConferma);
  riga->addStretch();
  riga->addWidget(Cmd_X);
  layout->addLayout(riga);

  Panel_Attesa = forms::newLabel(this, "Panel_Attesa", "Estrazione dati in corso...");
  Panel_Attesa->setFrameShape(QFrame::Panel);
  Panel_Attesa->setAlignment(Qt::AlignCenter);
  layout->addWidget(Panel_Attesa);

  // Only these five widgets pass through the event filter; Cmd_X and Panel_Attesa are not watched.
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Txt_EMail, lblConferma,
                                                    Img_Conferma}) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
  connect(Img_Conferma, &QPushButton::clicked, this, [this] { Img_Conferma_Click(); });
  // Closing is refused while an export runs, because conferma still writes into this window.
  connect(Cmd_X, &QPushButton::clicked, this, [this] {
    if (!inCorso_) unload();
  });
  setMinimumWidth(400);
}

void IndMail::onLoad() {
  Panel_Attesa->hide();
  inCorso_ = false;
  // The field starts from the saved address, selected so that typing replaces it.
  riempiIndirizzo();
}

void IndMail::riempiIndirizzo() {
  Txt_EMail->setText(forms::toQt(EMailInvioSalvata()));
  Txt_EMail->selectAll();
}

// Lit, the caption takes the colour of a link (blue on a standard desktop); plain, the
// window's own text colour (black there): both read on a dark desktop too.
void IndMail::coloraConferma(bool sopra) {
  QPalette colori = lblConferma->palette();
  colori.setColor(QPalette::WindowText,
                  palette().color(sopra ? QPalette::Link : QPalette::WindowText));
  lblConferma->setPalette(colori);
}

bool IndMail::eventFilter(QObject* oggetto, QEvent* evento) {
  if (oggetto == Txt_EMail && evento->type() == QEvent::FocusIn) riempiIndirizzo();
  // Any movement or entry over a watched widget recolours the caption: over Img_Conferma it
  // lights, over the other four it goes back to plain.
  if (evento->type() == QEvent::MouseMove || evento->type() == QEvent::Enter)
    coloraConferma(oggetto == Img_Conferma);
  return Form::eventFilter(oggetto, evento);
}

void IndMail::Img_Conferma_Click() {
  // Runs conferma through EseguiUnaVoltaAllaVolta with the inCorso_ flag and the waiting panel, so
  // a click while an export runs is ignored.
  EseguiUnaVoltaAllaVolta(inCorso_, *Panel_Attesa, [this] { conferma(); });
}

void IndMail::conferma() {
  ControllaEMail(*Txt_EMail);
  // When the check leaves gEMailValida false, nothing is saved or exported and the window stays
  // open.
  if (!stato().gEMailValida) return;
  const std::string indirizzo = forms::fromQt(Txt_EMail->text());
  SalvaEMailInvio(indirizzo);
  {
    // The hourglass lasts only for this block, so it is gone before the final DoEvents and unload.
    forms::ScopedHourglass clessidra;
    Panel_Attesa->show();
    forms::DoEvents();
    const std::string nome = EsportaPraticaDiLavoro(indirizzo);
    // An empty name means the export wrote nothing, and this window leaves gCorpoRichiesta
    // unchanged.
    if (!nome.empty()) stato().gCorpoRichiesta = ComponiPacchettoInvio(nome);
    Panel_Attesa->hide();
  }
  forms::DoEvents();
  // The window closes after a valid confirmation whether or not the export produced a file;
  // onUnload lets it go because the address is valid.
  unload();
}

void IndMail::onUnload(bool& cancel) {
  // With a valid address the window closes without a question.
  if (stato().gEMailValida) return;
  const forms::Answer risposta = forms::MsgBox(
      "E' indispensabile inserire  e confermare un indirizzo e-mail.\r\nInserire e confermare "
      "ora?",
      forms::Buttons::YesNo, forms::Icon::Information, "Esci");
  // Any answer but Yes lets the window close without an address; Yes keeps it open and puts the
  // cursor back in the field with the saved address selected.
  if (risposta != forms::Answer::Yes) return;
  cancel = true;
  Txt_EMail->setFocus();
  riempiIndirizzo();
}

}  // namespace

void MostraIndMail() {
  IndMail finestra;
  forms::runTime().showModal(finestra);
}

}  // namespace vordan::transmission
