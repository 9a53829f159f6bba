/*
 * Builds the export window: three value labels for directive, management year and dossier number,
 * three picture commands, and a pro-forma button. The labels are filled from the global state each
 * time the window loads. Each button calls a free function: EseguiExport with the layout,
 * MostraAiuto, or unload for Esci.
 */
#include "transmission/trasmis.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <string>

#include "core/aiuto.h"
#include "core/form_con_aiuto.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "platform/forms/command_icon.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "transmission/comando_export.h"

namespace vordan::transmission {

namespace {

// The window's help topic is handed to FormConAiuto; the Aiuto button opens its own topic.
constexpr long ArgomentoAiutoFinestra = 30400;
constexpr long ArgomentoAiutoPulsante = 9999;

class Trasmis final : public FormConAiuto {
 public:
  Trasmis();

 protected:
  void onLoad() override;

 private:
  // Adds a caption in column 0 and a value label in column 1 of row `riga`, and returns the value
  // label for onLoad to fill.
  QLabel* dato(QGridLayout* griglia, int riga, const char* nomeEtichetta, const char* etichetta,
               const char* nome);

  QLabel* lblDirettiva = nullptr;
  QLabel* lblAnnoGestione = nullptr;
  QLabel* lblNumPratica = nullptr;
  QPushButton* cmdSalva = nullptr;
  QPushButton* CmdExpProForma = nullptr;
  QPushButton* cmdAiuto = nullptr;
  QPushButton* cmdEsci = nullptr;
};

Trasmis::Trasmis() : FormConAiuto("Trasmis", ArgomentoAiutoFinestra) {
  setWindowTitle(forms::toQt("Esportazione Giustificativi e Quote Parte"));
  auto* layout = new QVBoxLayout(this);

  auto* pratica = forms::newGroupBox(this, "FramePratica", "Pratica di lavoro");
  auto* datiPratica = new QGridLayout(pratica);
  lblDirettiva = dato(datiPratica, 0, "Label6", "Direttiva", "lblDirettiva");
  lblAnnoGestione = dato(datiPratica, 1, "Label4", "Anno gestione", "lblAnnoGestione");
  lblNumPratica = dato(datiPratica, 2, "Label3", "Num. Pratica", "lblNumPratica");
  layout->addWidget(pratica);

  auto* comandi = new QGridLayout;
  cmdSalva = forms::newPictureCommand(this, comandi, 0, "cmdSalva", "Label1", "Avvia export");
  cmdSalva->setIcon(forms::standardIconFor(cmdSalva, QStyle::SP_DialogSaveButton));
  cmdAiuto = forms::newPictureCommand(this, comandi, 1, "cmdAiuto", "lblHelp", "Aiuto");
  cmdAiuto->setIcon(forms::standardIconFor(cmdAiuto, QStyle::SP_DialogHelpButton));
  cmdEsci = forms::newPictureCommand(this, comandi, 2, "cmdEsci", "lblEsci", "Esci");
  cmdEsci->setIcon(forms::standardIconFor(cmdEsci, QStyle::SP_DialogCloseButton));
  layout->addLayout(comandi);

  // Sits on its own row, pushed to the right by the stretch; its visibility is set in onLoad.
  CmdExpProForma = forms::newButton(this, "CmdExpProForma", "Exp ProForma");
  auto* sviluppo = new QHBoxLayout;
  sviluppo->addStretch();
  sviluppo->addWidget(CmdExpProForma);
  layout->addLayout(sviluppo);

  // These lambdas capture nothing, so an export runs without touching the window, which stays open
  // afterwards.
  connect(cmdSalva, &QPushButton::clicked, this, [] { EseguiExport(Layout::Trasmissione); });
  connect(CmdExpProForma, &QPushButton::clicked, this, [] { EseguiExport(Layout::ProForma); });
  connect(cmdAiuto, &QPushButton::clicked, this, [] { MostraAiuto(ArgomentoAiutoPulsante); });
  // Only Esci captures the window, to unload it.
  connect(cmdEsci, &QPushButton::clicked, this, [this] { unload(); });
  setMinimumWidth(380);
}

QLabel* Trasmis::dato(QGridLayout* griglia, int riga, const char* nomeEtichetta,
                      const char* etichetta, const char* nome) {
  griglia->addWidget(forms::newLabel(this, nomeEtichetta, etichetta), riga, 0);
  QLabel* valore = forms::newLabel(this, nome);
  // The value can be selected with the mouse to copy it, but not edited.
  valore->setTextInteractionFlags(Qt::TextSelectableByMouse);
  griglia->addWidget(valore, riga, 1);
  griglia->setColumnStretch(1, 1);
  return valore;
}


// Reads the dossier from stato() at load rather than at construction, so the labels show the state
// current when the window opens. The pro-forma button is shown only in debug mode.
void Trasmis::onLoad() {
  const StatoGlobale& s = stato();
  lblAnnoGestione->setText(forms::toQt(s.gAnnGest));
  lblNumPratica->setText(forms::toQt(s.gNumPratica));
  // The directive code is numeric and is turned into text here.
  lblDirettiva->setText(QString::number(s.gCodDiret));
  for (QPushButton* b : {cmdSalva, cmdEsci, cmdAiuto}) b->setEnabled(true);
  CmdExpProForma->setVisible(ModalitaDebug());
}

}  // namespace

void MostraTrasmis() {
  // The window lives on the stack; showModal returns once it is closed, and the window is then
  // destroyed.
  Trasmis finestra;
  forms::runTime().showModal(finestra);
}

}  // namespace vordan::transmission
