/*
 * Builds the import's options dialog. It asks one of two questions, picked by the mode
 * AspettoPerModo reads from the context: whether to overwrite a document already in the archive,
 * or what to do about a row in error. The constructor lays out both groups of labels and buttons
 * once, and onLoad fills the chosen group's texts and hides the other. Every button hands its
 * PulsanteOpzioni to rispondi, which passes it to RispondiOpzioni, records that an answer came and
 * unloads; onUnload refuses any close before that.
 */
#include "import/frm_opzioni_import.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>
#include <initializer_list>
#include <string>

#include "import/contesto_import.h"
#include "import/opzioni_import.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace vordan::import {

namespace {

using forms::newButton;
using forms::newLabel;

const std::string FraseUnaVolta =
    "Rispondendo 'Sì' o 'No' il sistema chiederà nuovamente conferma alla prossima sovrascrittura.";
const std::string FraseTutti =
    "Rispondendo 'Sì tutti' o 'No tutti' applicherà automaticamente la risposta a tutte le eventuali "
    "sovrascritture successive.";

// Labels show the program's CR LF breaks as plain line breaks.
QString testoEtichetta(const std::string& testo) {
  return forms::toQt(testo).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

class FrmOpzioniImport final : public forms::Form {
 public:
  explicit FrmOpzioniImport(ContestoImport& ctx) : Form("frmOpzioniImport"), ctx_(ctx) {
    // No close button on the frame: the run needs one of the answers.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Opzioni di importazione "));
    auto* layout = new QVBoxLayout(this);

    auto* chiave = new QHBoxLayout;
    lblsovrascrivi1_ = newLabel(this, "lblsovrascrivi1", "Il giustificativo con chiave ");
    // Placeholder key: onLoad replaces it from aspetto.lblChiaveGiustif whenever the overwrite
    // group is shown.
    lblChiaveGiustif_ = newLabel(this, "lblChiaveGiustif", "grope - oper - 000000");
    chiave->addWidget(lblsovrascrivi1_);
    chiave->addWidget(lblChiaveGiustif_);
    chiave->addStretch();
    layout->addLayout(chiave);
    lblsovrascrivi2_ = newLabel(this, "lblsovrascrivi2",
                                "è già presente in archivio. Si intende sovrascriverlo con i nuovi dati?");
    layout->addWidget(lblsovrascrivi2_);
    // The blanks push the second sentence onto a line of its own in the label's width.
    lblsovrascrivi3_ = newLabel(this, "lblsovrascrivi3", FraseUnaVolta + std::string(65, ' ') + FraseTutti);
    lblsovrascrivi3_->setWordWrap(true);
    layout->addWidget(lblsovrascrivi3_);
    auto* sovrascrittura = new QHBoxLayout;
    CmdSI_ = pulsante(sovrascrittura, "CmdSI", "Sì", PulsanteOpzioni::CmdSI);
    CmdSITutti_ = pulsante(sovrascrittura, "CmdSITutti", "Sì tutti", PulsanteOpzioni::CmdSITutti);
    CmdNO_ = pulsante(sovrascrittura, "CmdNO", "No", PulsanteOpzioni::CmdNO);
    CmdNOtutti_ = pulsante(sovrascrittura, "CmdNOtutti", "No tutti", PulsanteOpzioni::CmdNOtutti);
    layout->addLayout(sovrascrittura);

    // Used as built only in the Progettato case. The error group otherwise gets aspetto.lblPeTesto
    // in onLoad.
    lblPeTesto_ = newLabel(this, "lblPeTesto", FraseUnaVolta + std::string(54, ' ') + FraseTutti);
    lblPeTesto_->setWordWrap(true);
    layout->addWidget(lblPeTesto_);
    auto* errore = new QHBoxLayout;
    cmdPeSi_ = pulsante(errore, "cmdPeSi", "Sì", PulsanteOpzioni::cmdPeSi);
    cmdPeNo_ = pulsante(errore, "cmdPeNo", "No", PulsanteOpzioni::cmdPeNo);
    cmdPeBlocca_ = pulsante(errore, "cmdPeBlocca", "blocca importazione", PulsanteOpzioni::cmdPeBlocca);
    layout->addLayout(errore);

    // Room for the longest instruction line of the error layout on one line.
    setMinimumWidth(fontMetrics().horizontalAdvance(QString(90, QLatin1Char('n'))));
  }

 protected:
  void onLoad() override {
    forms::runTime().setHourglass(false);
    risposto_ = false;
    const AspettoOpzioni aspetto = AspettoPerModo(ctx_);
    // Progettato returns before any text or visibility is set, so the window keeps the
    // constructor's title and texts, with both groups showing.
    if (aspetto.gruppo == GruppoOpzioni::Progettato) return;
    setWindowTitle(forms::toQt(aspetto.titolo));
    const bool sovrascrittura = aspetto.gruppo == GruppoOpzioni::Sovrascrittura;
    if (sovrascrittura) {
      lblChiaveGiustif_->setText(forms::toQt(aspetto.lblChiaveGiustif));
      lblsovrascrivi1_->setText(forms::toQt(aspetto.lblsovrascrivi1));
    } else {
      // Only the error text goes through testoEtichetta, turning CR LF into line breaks. The
      // overwrite texts are set unchanged.
      lblPeTesto_->setText(testoEtichetta(aspetto.lblPeTesto));
    }
    // Each widget of the dialog is in exactly one of these two lists, so exactly one group is
    // visible after onLoad.
    for (QWidget* w : {static_cast<QWidget*>(lblChiaveGiustif_), static_cast<QWidget*>(lblsovrascrivi1_),
                       static_cast<QWidget*>(lblsovrascrivi2_), static_cast<QWidget*>(lblsovrascrivi3_),
                       static_cast<QWidget*>(CmdSI_), static_cast<QWidget*>(CmdSITutti_),
                       static_cast<QWidget*>(CmdNO_), static_cast<QWidget*>(CmdNOtutti_)})
      w->setVisible(sovrascrittura);
    for (QWidget* w : {static_cast<QWidget*>(cmdPeSi_), static_cast<QWidget*>(cmdPeNo_),
                       static_cast<QWidget*>(cmdPeBlocca_), static_cast<QWidget*>(lblPeTesto_)})
      w->setVisible(!sovrascrittura);
  }

  // Only an answer closes the dialog: closed through its frame (Alt+F4, the window menu)
  // the run would go on with no answer, and the row would be neither committed nor
  // logged. Escape does nothing on a plain window.
  void onUnload(bool& cancel) override { cancel = !risposto_; }

 private:
  // Creates the button, puts it in its row and captures `quale` by value, so each click reports
  // its own answer to rispondi.
  QPushButton* pulsante(QHBoxLayout* riga, const char* nome, const char* testo, PulsanteOpzioni quale) {
    auto* p = newButton(this, nome, testo);
    riga->addWidget(p);
    connect(p, &QPushButton::clicked, this, [this, quale] { rispondi(quale); });
    return p;
  }

  void rispondi(PulsanteOpzioni quale) {
    // The hourglass comes back only when RispondiOpzioni returns true. risposto_ must be set
    // before unload(), or onUnload would cancel the close and the dialog would stay open.
    if (RispondiOpzioni(ctx_, quale)) forms::runTime().setHourglass(true);
    risposto_ = true;
    unload();
  }

  ContestoImport& ctx_;
  bool risposto_ = false;
  QLabel* lblsovrascrivi1_;
  QLabel* lblChiaveGiustif_;
  QLabel* lblsovrascrivi2_;
  QLabel* lblsovrascrivi3_;
  QLabel* lblPeTesto_;
  QPushButton* CmdSI_;
  QPushButton* CmdSITutti_;
  QPushButton* CmdNO_;
  QPushButton* CmdNOtutti_;
  QPushButton* cmdPeSi_;
  QPushButton* cmdPeNo_;
  QPushButton* cmdPeBlocca_;
};

}  // namespace

// Built fresh on each call, so risposto_ and the visible group are decided anew. The dialog holds
// ctx by reference, which is enough because it lives only for the modal show.
void MostraFrmOpzioniImport(ContestoImport& ctx) {
  FrmOpzioniImport dialogo(ctx);
  forms::runTime().showModal(dialogo);
}

}  // namespace vordan::import
