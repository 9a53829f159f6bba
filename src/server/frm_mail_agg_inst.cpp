#include "server/frm_mail_agg_inst.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/controlli_campo_qt.h"
#include "core/impostazioni_utente.h"
#include "core/stato_globale.h"
#include "platform/forms/command_icon.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace vordan::server {

namespace {

using forms::fromQt;
using forms::toQt;

constexpr const char* IndirizzoPredefinito = "Indirizzo e-mail...";

// A picture that acts as a button: the icon, and a word under it so it reads as one.
QToolButton* nuovaImmagine(QWidget* padre, std::string_view nome, QStyle::StandardPixmap icona,
                           const char* parola) {
  auto* immagine = forms::newControl<QToolButton>(padre, nome);
  immagine->setIcon(forms::standardIconFor(immagine, icona));
  immagine->setIconSize(QSize(32, 32));
  immagine->setText(QString::fromUtf8(parola));
  immagine->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  immagine->setAutoRaise(true);
  return immagine;
}

class FrmMailAggInst : public forms::Form {
 public:
  FrmMailAggInst() : Form("frmMailAggInst") {
    setWindowTitle(toQt(forms::defaultTitle()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(forms::newLabel(this, "Label1", "Inserire l'indirizzo e-mail"));
    txtEmail_ = forms::newTextBox(this, "txtEmail");
    txtEmail_->setMinimumWidth(320);
    layout->addWidget(txtEmail_);
    auto* pulsanti = new QHBoxLayout;
    auto* imgConferma = nuovaImmagine(this, "imgConferma", QStyle::SP_DialogApplyButton, "Conferma");
    auto* imgAnnulla = nuovaImmagine(this, "imgAnnulla", QStyle::SP_DialogCancelButton, "Annulla");
    pulsanti->addStretch();
    pulsanti->addWidget(imgConferma);
    pulsanti->addWidget(imgAnnulla);
    layout->addLayout(pulsanti);

    txtEmail_->installEventFilter(this);
    connect(imgConferma, &QToolButton::clicked, this, [this] { imgConferma_Click(); });
    connect(imgAnnulla, &QToolButton::clicked, this, [this] { unload(); });
  }

 protected:
  void onActivate() override {
    txtEmail_->setFocus();
    txtEmail_GotFocus();
  }

  bool eventFilter(QObject* oggetto, QEvent* evento) override {
    if (oggetto == txtEmail_ && evento->type() == QEvent::FocusIn) {
      // The dialog getting the activation back (after a message) is not the box getting
      // the focus: what the user typed stays.
      const auto motivo = static_cast<const QFocusEvent&>(*evento).reason();
      if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
        txtEmail_GotFocus();
        // After the click that gave the focus has placed the caret.
        QMetaObject::invokeMethod(txtEmail_, &QLineEdit::selectAll, Qt::QueuedConnection);
      }
    }
    return Form::eventFilter(oggetto, evento);
  }

 private:
  // The box always starts again from the saved address.
  void txtEmail_GotFocus() {
    txtEmail_->setText(toQt(EMailSalvata(IndirizzoPredefinito)));
    txtEmail_->selectAll();
  }

  void imgConferma_Click() {
    ControllaEMail(*txtEmail_);
    if (!stato().gEMailValida) return;  // the check has told the user why
    SalvaEMail(fromQt(txtEmail_->text()));
    unload();
  }

  QLineEdit* txtEmail_;
};

}  // namespace

bool MostraFrmMailAggInst() {
  stato().gEMailValida = false;
  FrmMailAggInst dialogo;
  forms::runTime().showModal(dialogo);
  return stato().gEMailValida;
}

EsitoIndirizzoEMail AssicuraIndirizzoEMail(const std::string& titoloDomanda) {
  if (MostraFrmMailAggInst()) return EsitoIndirizzoEMail::Valido;
  const forms::Answer risposta =
      forms::MsgBox("E' necessario specificare un indirizzo e-mail per procedere.\r\n"
                    "Specificarlo ora?",
                    forms::Buttons::YesNo, forms::Icon::Information, titoloDomanda);
  if (risposta == forms::Answer::No) return EsitoIndirizzoEMail::Rifiutato;
  return MostraFrmMailAggInst() ? EsitoIndirizzoEMail::Valido : EsitoIndirizzoEMail::Mancante;
}

}  // namespace vordan::server
