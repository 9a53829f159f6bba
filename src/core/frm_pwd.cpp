#include "core/frm_pwd.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "core/controlli_campo_qt.h"
#include "core/impostazioni_utente.h"
#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "platform/forms/value_width.h"

namespace vordan {

namespace {

using forms::fromQt;
using forms::newButton;
using forms::newControl;
using forms::newLabel;
using forms::newTextBox;
using forms::toQt;

// The operator's line is never narrower than this, in pixels.
constexpr int LarghezzaMinimaOperatore = 300;

// Leading and trailing blanks only: a tab or other white space is part of the typed code.
std::string senzaSpazi(const QString& testo) {
  const std::string s = fromQt(testo);
  const auto inizio = s.find_first_not_of(' ');
  if (inizio == std::string::npos) return {};
  return s.substr(inizio, s.find_last_not_of(' ') - inizio + 1);
}

bool tastoInvio(const QKeyEvent& tasto) {
  return tasto.key() == Qt::Key_Return || tasto.key() == Qt::Key_Enter;
}

// A focus that leaves the box for another control of the dialog; the dialog losing the
// activation (a message box, another program) is not the user leaving the box.
bool uscitaDalControllo(const QFocusEvent& focus) {
  return focus.reason() != Qt::ActiveWindowFocusReason && focus.reason() != Qt::PopupFocusReason;
}

}  // namespace

FrmPwd::FrmPwd() : Form("FrmPwd") {
  // The dialog bears the program's name, as its messages without a title of their own do.
  setWindowTitle(toQt(forms::defaultTitle()));
  auto* layout = new QVBoxLayout(this);

  auto* intestazione = new QHBoxLayout;
  auto* Picture1 = newControl<QFrame>(this, "Picture1");
  auto* Image3 = newControl<QLabel>(Picture1, "Image3");
  Image3->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
  (new QVBoxLayout(Picture1))->addWidget(Image3);
  auto* Label4 = newLabel(this, "Label4",
                          "La procedura si connetterà ad Internet per scaricare i dati. E' "
                          "necessario inserire la password (premere INVIO per continuare, "
                          "ESC per uscire)");
  Label4->setWordWrap(true);
  intestazione->addWidget(Picture1, 0, Qt::AlignTop);
  intestazione->addWidget(Label4, 1);
  layout->addLayout(intestazione);

  auto* PanPwd = newControl<QFrame>(this, "PanPwd");
  PanPwd->setFrameShape(QFrame::StyledPanel);
  auto* campi = new QGridLayout(PanPwd);
  Label2_ = newLabel(PanPwd, "Label2", "Operatore:");
  // The known operator's line lies over the group and code boxes: one shows at a time.
  auto* operatore = new QWidget(PanPwd);
  righeOperatore_ = new QStackedLayout(operatore);
  txtOperatore_ = newTextBox(operatore, "txtOperatore");
  txtOperatore_->setReadOnly(true);
  txtOperatore_->setMinimumWidth(LarghezzaMinimaOperatore);
  codiciOperatore_ = new QWidget(operatore);
  auto* codici = new QHBoxLayout(codiciOperatore_);
  codici->setContentsMargins(0, 0, 0, 0);
  txtGRupo_ = newTextBox(codiciOperatore_, "txtGRupo");
  Label5_ = newLabel(codiciOperatore_, "Label5", "Operatore:");
  TxtOper_ = newTextBox(codiciOperatore_, "TxtOper");
  codici->addWidget(txtGRupo_);
  codici->addWidget(Label5_);
  codici->addWidget(TxtOper_);
  righeOperatore_->addWidget(txtOperatore_);
  righeOperatore_->addWidget(codiciOperatore_);
  TxtPwd_ = newTextBox(PanPwd, "TxtPwd");
  TxtPwd_->setEchoMode(QLineEdit::Password);
  TxtPwd_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
  txtEmail_ = newTextBox(PanPwd, "txtEmail");
  campi->addWidget(Label2_, 0, 0);
  campi->addWidget(operatore, 0, 1);
  campi->addWidget(newLabel(PanPwd, "Label1", "Password:"), 1, 0);
  campi->addWidget(TxtPwd_, 1, 1);
  campi->addWidget(newLabel(PanPwd, "Label3", "Indirizzo E-Mail:"), 2, 0);
  campi->addWidget(txtEmail_, 2, 1);
  layout->addWidget(PanPwd);

  auto* pulsanti = new QHBoxLayout;
  CmdConferma_ = newButton(this, "CmdConferma", "Conferma");
  cmdEsci_ = newButton(this, "cmdEsci", "Annulla");
  // Leaving is never held up by the check of the address that runs when its box loses
  // the focus.
  cmdEsci_->setFocusPolicy(Qt::NoFocus);
  pulsanti->addStretch();
  pulsanti->addWidget(CmdConferma_);
  pulsanti->addWidget(cmdEsci_);
  layout->addLayout(pulsanti);

  for (QLineEdit* box : {txtGRupo_, TxtOper_, TxtPwd_, txtEmail_}) box->installEventFilter(this);
  connect(CmdConferma_, &QPushButton::clicked, this, [this] { CmdConferma_Click(); });
  connect(cmdEsci_, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });
}

void FrmPwd::onLoad() {
  StatoGlobale& s = stato();
  // Any way out but Conferma hands back no address, the window's close button included.
  s.gEMail.clear();
  txtEmail_->setText(toQt(EMailSalvata()));

  const bool operatoreNoto = !s.gGrupOpe.empty();
  txtGRupo_->setEnabled(!operatoreNoto);
  TxtOper_->setEnabled(!operatoreNoto);
  Label2_->setText(operatoreNoto ? QStringLiteral("Operatore:") : QStringLiteral("Gruppo:"));
  Label5_->setVisible(!operatoreNoto);
  if (operatoreNoto) {
    righeOperatore_->setCurrentWidget(txtOperatore_);
    txtOperatore_->setText(toQt(s.gGrupOpe + " - " + s.gOperatore + " - " + s.gDenominazione));
    // The operator is read, never typed: the box shows the whole line.
    txtOperatore_->setMinimumWidth(std::max(LarghezzaMinimaOperatore, forms::widthToShow(txtOperatore_, txtOperatore_->text())));
    TxtPwd_->setText(toQt(PasswordSalvata(s.gGrupOpe, s.gOperatore)));
    TxtPwd_->setFocus();
  } else {
    righeOperatore_->setCurrentWidget(codiciOperatore_);
    txtOperatore_->clear();
    txtGRupo_->setFocus();
  }
}

bool FrmPwd::eventFilter(QObject* oggetto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    const auto& tasto = static_cast<const QKeyEvent&>(*evento);
    if (tasto.key() == Qt::Key_Escape) {
      tastoEsc();
      return true;
    }
    if (oggetto == TxtPwd_ && tastoInvio(tasto)) {
      CmdConferma_->click();
      return true;
    }
  } else if (evento->type() == QEvent::FocusOut && oggetto == txtEmail_ &&
             uscitaDalControllo(static_cast<const QFocusEvent&>(*evento))) {
    // After the focus has moved: the check's message box and its putting the focus back
    // must not run inside the focus change.
    QMetaObject::invokeMethod(this, [this] { txtEmail_LostFocus(); }, Qt::QueuedConnection);
  }
  return Form::eventFilter(oggetto, evento);
}

void FrmPwd::CmdConferma_Click() {
  StatoGlobale& s = stato();
  if (s.gGrupOpe.empty()) {
    s.gGrupOpe = senzaSpazi(txtGRupo_->text());
    s.gOperatore = senzaSpazi(TxtOper_->text());
  }
  const std::string indirizzo = fromQt(txtEmail_->text());
  SalvaEMail(indirizzo);
  s.gEMail = indirizzo;
  unload();
}

void FrmPwd::cmdEsci_Click() {
  stato().gEMail.clear();
  unload();
}

void FrmPwd::tastoEsc() {
  // Esc tells the user the download cannot go on; the caller then closes with nothing more.
  stato().gEMail.clear();
  forms::MsgBox("E' impossibile continuare.", forms::Buttons::OK, forms::Icon::Critical, "FRMPWD");
  unload();
}

void FrmPwd::txtEmail_LostFocus() {
  if (!isLoaded()) return;  // the dialog closed meanwhile: nothing left to check
  ControllaEMail(*txtEmail_);
}

}  // namespace vordan
