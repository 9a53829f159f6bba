#include "server/frm_conferma.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "core/form_con_aiuto.h"
#include "core/controlli_campo_qt.h"
#include "core/impostazioni_utente.h"
#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "server/installazione_operatore.h"

namespace vordan::server {

namespace {

using forms::fromQt;
using forms::newButton;
using forms::newControl;
using forms::newLabel;
using forms::toQt;

// The columns of the operator lines line up under their heading only in a fixed pitch.
QFont caratterePassoFisso() {
  QFont carattere(QStringLiteral("Courier New"));
  carattere.setStyleHint(QFont::Monospace);
  carattere.setFixedPitch(true);
  if (!QFontInfo(carattere).fixedPitch()) carattere = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  return carattere;
}

// The lists' width in characters of the fixed-pitch font: at least, and at most.
constexpr int LarghezzaMinima = 70;
constexpr int LarghezzaMassima = 150;

QListWidget* nuovaLista(QWidget* padre, const char* nome, const QFont& carattere, int righe) {
  auto* lista = newControl<QListWidget>(padre, nome);
  lista->setFont(carattere);
  const QFontMetrics misure(carattere);
  lista->setMinimumWidth(misure.horizontalAdvance(QString(LarghezzaMinima, QLatin1Char('M'))));
  lista->setMinimumHeight(misure.lineSpacing() * righe + 8);
  return lista;
}

// The list as wide as its longest line, so that no name is cut; a line beyond the widest
// list the dialog takes is reached with the list's scroll bar.
void adattaAlleRighe(QListWidget* lista) {
  const QFontMetrics misure(lista->font());
  int testo = misure.horizontalAdvance(QString(LarghezzaMinima, QLatin1Char('M')));
  for (int i = 0; i < lista->count(); ++i)
    testo = std::max(testo, misure.horizontalAdvance(lista->item(i)->text()));
  testo = std::min(testo, misure.horizontalAdvance(QString(LarghezzaMassima, QLatin1Char('M'))));
  // Beside the text: the frame, the vertical scroll bar and the items' own margins.
  lista->setMinimumWidth(testo + 2 * lista->frameWidth() +
                         lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12);
}

class FrmConferma : public FormConAiuto {
 public:
  FrmConferma() : FormConAiuto("frmConferma", ArgomentoAiutoInstallazione) {
    setWindowTitle(QString(46, QLatin1Char(' ')) + QStringLiteral("Verifica dati immessi"));
    const QFont passoFisso = caratterePassoFisso();
    auto* layout = new QVBoxLayout(this);

    auto* intestazione = newLabel(this, "Label1", " Operatore    Tipo Op.      Denominazione");
    Lista_ = nuovaLista(this, "Lista", passoFisso, 3);
    // The operators are one or a few: the room goes to the components.
    Lista_->setMaximumHeight(Lista_->minimumHeight());
    // The heading in the dialog's own font, set in as far as the lines' text, falls over
    // the columns of the fixed-pitch lines.
    intestazione->setContentsMargins(Lista_->frameWidth() + 2, 0, 0, 0);
    layout->addWidget(intestazione);
    layout->addWidget(Lista_);

    layout->addWidget(newLabel(this, "Label2", "Componenti"));
    ListaCompo_ = nuovaLista(this, "ListaCompo", passoFisso, 6);
    // The components are all taken: none of them can be chosen.
    ListaCompo_->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(ListaCompo_);

    auto* nota = newLabel(this, "Label3",
                          "Nota: non è possibile, ne' necessario selezionare uno o più dei "
                          "componenti sopra elencati. Essi verranno scaricati tutti e acquisiti "
                          "dall'applicativo.");
    nota->setWordWrap(true);
    layout->addWidget(nota);
    auto* importante = newLabel(this, "Label4",
                                "Importante! Se i dati che avete inserito sono corretti e intendete "
                                "proseguire con lo scarico, inserite il vostro indirizzo di E-mail "
                                "nell'area di testo sottostante. Eventuali comunicazioni di servizio "
                                "rivolte agli utenti saranno inviate all'indirizzo indicato.");
    importante->setWordWrap(true);
    layout->addWidget(importante);

    auto* riga = new QHBoxLayout;
    riga->addWidget(newLabel(this, "Label5", "Indirizzo di E-mail:"));
    txtEmail_ = forms::newTextBox(this, "txtEmail");
    riga->addWidget(txtEmail_, 1);
    layout->addLayout(riga);

    auto* pulsanti = new QHBoxLayout;
    auto* CmdConferma = newButton(this, "CmdConferma", "CONFERMA");
    auto* cmdAnnulla = newButton(this, "cmdAnnulla", "ANNULLA");
    pulsanti->addStretch();
    pulsanti->addWidget(CmdConferma);
    pulsanti->addWidget(cmdAnnulla);
    pulsanti->addStretch();
    layout->addLayout(pulsanti);

    connect(CmdConferma, &QPushButton::clicked, this, [this] { CmdConferma_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
  }

  bool confermato() const { return confermato_; }

 protected:
  void onLoad() override {
    txtEmail_->setText(toQt(EMailSalvata("Indirizzo e-mail...")));
    Lista_->clear();
    ListaCompo_->clear();
    for (const std::string& riga : RigheListaOperatori()) Lista_->addItem(toQt(riga));
    for (const std::string& riga : RigheListaComponenti()) ListaCompo_->addItem(toQt(riga));
    adattaAlleRighe(Lista_);
    adattaAlleRighe(ListaCompo_);
  }

  void onActivate() override {
    forms::runTime().setHourglass(false);
    txtEmail_->setFocus();
    txtEmail_->selectAll();
  }


 private:
  void CmdConferma_Click() {
    ControllaEMail(*txtEmail_);
    confermato_ = stato().gEMailValida;
    if (!confermato_) return;  // the check has told the user why
    SalvaEMail(fromQt(txtEmail_->text()));
    RimuoviFileSeEsiste(FileRispostaOperatore);
    unload();
  }

  void cmdAnnulla_Click() {
    RimuoviFileSeEsiste(FileOperatori);
    Lista_->clear();
    confermato_ = false;
    unload();
  }

  QListWidget* Lista_;
  QListWidget* ListaCompo_;
  QLineEdit* txtEmail_;
  bool confermato_ = false;
};

}  // namespace

bool MostraFrmConferma() {
  FrmConferma dialogo;
  forms::runTime().showModal(dialogo);
  return dialogo.confermato();
}

}  // namespace vordan::server
