#include "server/frm_inst_oper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <memory>
#include <string>

#include "core/errore_intercettato.h"
#include "core/form_con_aiuto.h"
#include "core/filtri_input.h"
#include "core/filtri_input_qt.h"
#include "core/impostazioni_utente.h"
#include "core/stato_globale.h"
#include "core/testo_esterno.h"
#include "platform/db/connection.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/forms/value_width.h"
#include "platform/text/runtime_error.h"
#include "platform/transfer/transfer_control.h"
#include "server/classifica_risposta.h"
#include "server/controllo_trasferimento.h"
#include "server/frm_conferma.h"
#include "server/frm_mail_agg_inst.h"
#include "server/installazione_operatore.h"
#include "server/invia_e_attendi.h"
#include "server/stato_richiesta.h"

namespace vordan::server {

namespace {

using forms::fromQt;
using forms::newButton;
using forms::newLabel;
using forms::newTextBox;

void messaggioErroreTrasmissione() {
  forms::MsgBox("Si sono verificati degli errori in fase di trasmissione.\r\n"
                "Si consiglia di riprovare in un secondo momento.",
                forms::Buttons::OK, forms::Icon::Critical, "Errore di trasmissione");
}

class FrmInstOper : public FormConAiuto {
 public:
  FrmInstOper() : FormConAiuto("frmInstOper", ArgomentoAiutoInstallazione) {
    setWindowTitle(QString(38, QLatin1Char(' ')) + QStringLiteral("Selezione Operatore"));
    auto* layout = new QVBoxLayout(this);
    auto* invito = newLabel(this, "Label3",
                            "Indicare l'operatore per il quale si vuole installare l'applicativo");
    invito->setAlignment(Qt::AlignCenter);
    layout->addWidget(invito);

    auto* campi = new QGridLayout;
    txtGrOpe_ = newTextBox(this, "txtGrOpe");
    txtGrOpe_->setMaxLength(1);
    txtGrOpe_->setAlignment(Qt::AlignCenter);
    txtGrOpe_->setFixedWidth(txtGrOpe_->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")));
    applicaFiltroTasto(*txtGrOpe_, FiltraTastoMaiuscolo);
    txtCodOpe_ = newTextBox(this, "txtCodOpe");
    txtCodOpe_->setMaxLength(5);
    forms::takesDigitsOnly(txtCodOpe_);
    txtCodOpe_->setFixedWidth(txtCodOpe_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    applicaFiltroTasto(*txtCodOpe_, FiltraTastoNumerico);
    campi->addWidget(newLabel(this, "Label1", "Gruppo Operatore"), 0, 0);
    campi->addWidget(txtGrOpe_, 0, 1, Qt::AlignLeft);
    campi->addWidget(newLabel(this, "Label2", "Codice Operatore"), 1, 0);
    campi->addWidget(txtCodOpe_, 1, 1, Qt::AlignLeft);
    auto* centro = new QHBoxLayout;
    centro->addStretch();
    centro->addLayout(campi);
    centro->addStretch();
    layout->addLayout(centro);

    auto* pulsanti = new QHBoxLayout;
    CmdConferma_ = newButton(this, "CmdConferma", "CONFERMA");
    cmdAnnulla_ = newButton(this, "cmdAnnulla", "ANNULLA");
    pulsanti->addStretch();
    pulsanti->addWidget(CmdConferma_);
    pulsanti->addWidget(cmdAnnulla_);
    pulsanti->addStretch();
    layout->addLayout(pulsanti);

    connect(CmdConferma_, &QPushButton::clicked, this, [this] { CmdConferma_Click(); });
    connect(cmdAnnulla_, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
  }

 protected:
  void onActivate() override { forms::runTime().setHourglass(false); }
  // Closed while the request waits, the dialog cancels it and stays: the step goes on from
  // the failed request, and the dialog is usable again.
  // Closed any other way than through a confirmation, it leaves no operator file: what was
  // downloaded and not confirmed must not be installed.
  void onUnload(bool& cancel) override {
    cancel = Inet_ && AnnullaRichiestaInCorso(*Inet_);
    if (!cancel && !confermato_) RimuoviFileSeEsiste(FileOperatori);
  }

 private:
  void abilitaComandi(bool abilitati) {
    CmdConferma_->setEnabled(abilitati);
    cmdAnnulla_->setEnabled(abilitati);
  }

  void CmdConferma_Click() {
    abilitaComandi(false);
    // Whatever way the step ends (a refusal, a failure, a file that cannot be written),
    // the user can try again or leave.
    struct Riabilita {
      FrmInstOper& form;
      ~Riabilita() { form.abilitaComandi(true); }
    } riabilita{*this};

    switch (AssicuraIndirizzoEMail("Installa base dati")) {
      case EsitoIndirizzoEMail::Rifiutato: forms::runTime().endProgram();
      case EsitoIndirizzoEMail::Mancante: return;
      case EsitoIndirizzoEMail::Valido: break;
    }
    const DatiRichiestaOperatore dati{fromQt(txtGrOpe_->text()), fromQt(txtCodOpe_->text()),
                                      EMailSalvata("")};
    forms::ScopedHourglass clessidra;
    forms::DoEvents();
    richiesta_.risposta.clear();
    if (DatiOperatoreIncompleti(dati)) {
      forms::MsgBox("Specificare tutti i dati.", forms::Buttons::OK, forms::Icon::Critical,
                    "Installazione operatore");
      return;
    }
    if (!Inet_) Inet_ = NuovoControlloTrasferimento();
    // Annulla, disabled for the step, is usable while the request waits: it cancels it.
    RichiestaOperatore(*Inet_, richiesta_, dati,
                       [this](bool inAttesa) { cmdAnnulla_->setEnabled(inAttesa); });
    const EsitoRispostaOperatore esito = ValutaRispostaOperatore(richiesta_);
    const std::string risposta = std::move(richiesta_.risposta);
    richiesta_.risposta.clear();
    clessidra.off();
    switch (esito) {
      case EsitoRispostaOperatore::Accettata: break;
      case EsitoRispostaOperatore::Troncata: messaggioErroreTrasmissione(); return;
      case EsitoRispostaOperatore::PaginaHtml: GestisciPaginaErrore(risposta); return;
      case EsitoRispostaOperatore::Rifiutata:
        // After a connection error the reply is empty, and so is the warning.
        forms::MsgBox(TestoEsternoMostrato(risposta), forms::Buttons::OK,
                      forms::Icon::Exclamation, "Installazione base dati");
        return;
    }
    // A bundle that yields no operator or no components has nothing to confirm: it is
    // as broken as one that lost its end. One that names a file the service never sends
    // is refused whole, and the refusal says which.
    bool scomposta = false;
    try {
      scomposta = SalvaEScomponiRispostaOperatore(risposta);
    } catch (const RuntimeError&) {
      MostraErrore(erroreCorrente(), "Installazione base dati");
      return;
    }
    if (!scomposta) {
      messaggioErroreTrasmissione();
      return;
    }
    abilitaComandi(true);
    confermato_ = MostraFrmConferma();
    if (confermato_) unload();
  }

  void cmdAnnulla_Click() {
    if (Inet_ && AnnullaRichiestaInCorso(*Inet_)) return;
    if (forms::MsgBox("Si è sicuri di voler uscire?\r\n\r\nUscendo l'installazione verrà "
                      "interrotta.",
                      forms::Buttons::YesNo, forms::Icon::Information,
                      "Esci dall'installazione") != forms::Answer::Yes)
      return;
    try {
      connessione().close();
    } catch (const std::exception&) {
      // Leaving goes on: the connection is closed again on the way out.
    }
    forms::runTime().endProgram();
  }

  QLineEdit* txtGrOpe_;
  QLineEdit* txtCodOpe_;
  QPushButton* CmdConferma_;
  QPushButton* cmdAnnulla_;
  std::unique_ptr<transfer::TransferControl> Inet_;
  StatoRichiesta richiesta_;
  bool confermato_ = false;
};

}  // namespace

void MostraFrmInstOper() {
  FrmInstOper dialogo;
  forms::runTime().showModal(dialogo);
}

}  // namespace vordan::server
