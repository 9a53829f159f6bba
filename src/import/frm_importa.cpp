/*
 * Builds and drives the import window: a file box, the two import commands, help and exit, three
 * options, and a waiting panel with seven step blocks. Each import click gathers the window's
 * current state into a fresh CorsaImport through corsa(). It passes that, with the window's own
 * ContestoImport, to ImportaDatiEsterni or ImportaSuBaseDatiVuota. The run reports back through
 * the panel and block callbacks in that CorsaImport and through ctx_.Ridisegna. onLoad resets the
 * options, and the first activation then opens the file dialog.
 */
#include "import/frm_importa.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <array>
#include <string>

#include "core/aiuto.h"
#include "core/form_con_aiuto.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/frm_opzioni_import.h"
#include "import/run_import.h"
#include "platform/forms/command_icon.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"

namespace vordan::import {

namespace {

// The same help topic goes to the base class and to the Aiuto button, so both ask for one topic.
constexpr long kArgomentoAiuto = 9999;

class Importa final : public FormConAiuto {
 public:
  Importa();

 protected:
  void onLoad() override;
  void onActivate() override;

 private:
  QPushButton* comando(QGridLayout* griglia, int riga, const char* nome, const char* etichetta,
                       const char* testo, QStyle::StandardPixmap icona);
  void chkErrMsg_Click();
  void cmdSelezFile_Click();
  void cmdImport_Click();
  void CmdImportaProForma_Click();
  std::string Seleziona_File_Import();
  CorsaImport corsa();
  void ridisegna(const ContestoImport& ctx);

  QLineEdit* TxtSelezFile = nullptr;
  QPushButton* cmdSelezFile = nullptr;
  QPushButton* cmdImport = nullptr;
  QPushButton* CmdImportaProForma = nullptr;
  QPushButton* cmdAiuto = nullptr;
  QPushButton* cmdEsci = nullptr;
  QCheckBox* chkErrMsg = nullptr;
  QCheckBox* chkSovrascrittura = nullptr;
  QCheckBox* chkProgressivoUT = nullptr;
  QFrame* Panel_Attesa = nullptr;
  // Indexed by block number minus one: MostraBlocco(1) shows blocchi[0], the label named lbl1.
  std::array<QLabel*, 7> blocchi{};  // lbl1 to lbl7
  QLabel* lblnumriga = nullptr;
  QLabel* lbltipRec = nullptr;
  QLabel* lblTipoRecord = nullptr;

  // Set again by onLoad and cleared by the first onActivate, so the file dialog opens once per
  // opening and not on every reactivation.
  bool PrimaAttivazione = true;
  // A member, so it lasts across every run made while the window is open; the import calls get it
  // by reference, together with the callbacks the constructor stores in it.
  ContestoImport ctx_;
};

Importa::Importa() : FormConAiuto("Importa", kArgomentoAiuto) {
  setWindowTitle(forms::toQt("Importa Dati Esterni"));
  auto* layout = new QVBoxLayout(this);

  auto* riga = new QHBoxLayout;
  riga->addWidget(forms::newLabel(this, "lblFileSelezionato", "File selezionato:"));
  TxtSelezFile = forms::newTextBox(this, "TxtSelezFile");
  TxtSelezFile->setMinimumWidth(360);
  riga->addWidget(TxtSelezFile, 1);
  cmdSelezFile = forms::newButton(this, "cmdSelezFile", "");
  cmdSelezFile->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  riga->addWidget(cmdSelezFile);
  layout->addLayout(riga);

  auto* griglia = new QGridLayout;
  cmdImport = comando(griglia, 0, "cmdImport", "lblImport", "Importa il file selezionato", QStyle::SP_ArrowDown);
  CmdImportaProForma = comando(griglia, 1, "CmdImportaProForma", "lblImportaProForma",
                               "Importazione su base dati vuota.", QStyle::SP_FileDialogNewFolder);
  cmdAiuto = comando(griglia, 2, "cmdAiuto", "lblAiuto", "Aiuto", QStyle::SP_DialogHelpButton);
  cmdEsci = comando(griglia, 3, "cmdEsci", "lblEsci", "Torna alla schermata principale",
                    QStyle::SP_DialogCloseButton);
  griglia->setColumnStretch(1, 1);
  layout->addLayout(griglia);

  chkErrMsg = forms::newCheckBox(this, "chkErrMsg", "Arresta ad ogni messaggio di errore");
  chkSovrascrittura = forms::newCheckBox(this, "chkSovrascrittura", "Arresta in caso di sovrascrittura.");
  chkProgressivoUT = forms::newCheckBox(
      this, "chkProgressivoUT", "considera il progressivo UT nella chiave logica dei giustificativi di tipo Altro ");
  layout->addWidget(chkErrMsg);
  layout->addWidget(chkSovrascrittura);
  layout->addWidget(chkProgressivoUT);

  Panel_Attesa = forms::newControl<QFrame>(this, "Panel_Attesa");
  Panel_Attesa->setFrameShape(QFrame::StyledPanel);
  Panel_Attesa->setFrameShadow(QFrame::Sunken);
  auto* pannello = new QVBoxLayout(Panel_Attesa);
  pannello->addWidget(forms::newLabel(Panel_Attesa, "Label9", "Importazione in corso, attendere..."));
  auto* passi = new QHBoxLayout;
  for (std::size_t i = 0; i < blocchi.size(); ++i) {
    QLabel* blocco = forms::newLabel(Panel_Attesa, "lbl" + std::to_string(i + 1));
    blocco->setFixedSize(24, 12);
    blocco->setAutoFillBackground(true);
    blocco->setStyleSheet(QStringLiteral("background-color: #1f5fa8;"));
    // A hidden block keeps its place, so the row fills from the left as the run goes on.
    QSizePolicy politica = blocco->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    blocco->setSizePolicy(politica);
    // Every block starts hidden; MostraBlocco is the only code here that shows one.
    blocco->hide();
    passi->addWidget(blocco);
    blocchi[i] = blocco;
  }
  passi->addStretch();
  pannello->addLayout(passi);
  auto* operazione = new QHBoxLayout;
  operazione->addWidget(forms::newLabel(Panel_Attesa, "lblNumRecord", "operazione numero: "));
  lblnumriga = forms::newLabel(Panel_Attesa, "lblnumriga", "op. num.");
  operazione->addWidget(lblnumriga);
  operazione->addStretch();
  pannello->addLayout(operazione);
  pannello->addWidget(forms::newLabel(Panel_Attesa, "Label5", "(non rappresenta il numero di record) "));
  auto* passo = new QHBoxLayout;
  lbltipRec = forms::newLabel(Panel_Attesa, "lbltipRec", "controllo corrente: ");
  lblTipoRecord = forms::newLabel(Panel_Attesa, "lblTipoRecord", "nome routine");
  // The current-check labels stay hidden unless onActivate finds debug mode.
  lbltipRec->hide();
  lblTipoRecord->hide();
  passo->addWidget(lbltipRec);
  passo->addWidget(lblTipoRecord);
  passo->addStretch();
  pannello->addLayout(passo);
  layout->addWidget(Panel_Attesa);
  layout->addStretch();

  connect(chkErrMsg, &QCheckBox::clicked, this, [this] { chkErrMsg_Click(); });
  connect(cmdSelezFile, &QPushButton::clicked, this, [this] { cmdSelezFile_Click(); });
  connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
  connect(CmdImportaProForma, &QPushButton::clicked, this, [this] { CmdImportaProForma_Click(); });
  connect(cmdAiuto, &QPushButton::clicked, this, [] { MostraAiuto(kArgomentoAiuto); });
  connect(cmdEsci, &QPushButton::clicked, this, [this] { unload(); });

  // The run reaches the window through these two: the options dialog and the panel refresh. Both
  // are stored in ctx_ before any run can start.
  ctx_.MostraOpzioniImport = MostraFrmOpzioniImport;
  ctx_.Ridisegna = [this](const ContestoImport& ctx) { ridisegna(ctx); };
}

QPushButton* Importa::comando(QGridLayout* griglia, int riga, const char* nome, const char* etichetta,
                              const char* testo, QStyle::StandardPixmap icona) {
  auto* pulsante = forms::newPictureCommand(this, griglia, riga, nome, etichetta, testo);
  pulsante->setIcon(forms::standardIconFor(pulsante, icona));
  return pulsante;
}

void Importa::onLoad() {
  Panel_Attesa->hide();
  PrimaAttivazione = true;
  for (QPushButton* c : {cmdSelezFile, cmdImport, cmdAiuto, cmdEsci}) c->setEnabled(true);
  TxtSelezFile->setText(forms::toQt(NessunFileScelto));
  chkErrMsg->setChecked(true);
  // Called by hand because setChecked does not emit clicked. This applies the checked box's rule:
  // the overwrite box is checked and locked, and ChiediSovrascrittura becomes true.
  chkErrMsg_Click();
  ctx_.gFermaSuErrore = true;
}

void Importa::onActivate() {
  if (ModalitaDebug()) {
    lbltipRec->show();
    lblTipoRecord->show();
  }
  update();
  // The file dialog opens as soon as the window is first shown.
  if (PrimaAttivazione) {
    PrimaAttivazione = false;
    // click() emits clicked as a user click would, so this runs cmdSelezFile_Click through the
    // connection made in the constructor.
    cmdSelezFile->click();
  }
}

void Importa::chkErrMsg_Click() {
  // Stopping at every error implies stopping at every overwrite, so the overwrite box is forced on
  // and locked. Unchecking only unlocks it, leaving its tick and ChiediSovrascrittura as they
  // were.
  if (chkErrMsg->isChecked()) {
    chkSovrascrittura->setChecked(true);
    chkSovrascrittura->setEnabled(false);
    ctx_.ChiediSovrascrittura = true;
  } else {
    chkSovrascrittura->setEnabled(true);
  }
}

std::string Importa::Seleziona_File_Import() {
  forms::FileDialogRequest richiesta;
  richiesta.title = "Seleziona il file contenente i dati da importare...";
  richiesta.filter = "Tutti i files (*.*)|*.*";
  richiesta.initialFolder = stato().gCartellaProgramma;
  const std::string scelto = forms::runTime().openFile(richiesta);
  // An empty answer (dialog cancelled) becomes NessunFileScelto, the same marker the file box
  // shows on load and NessunFile checks for.
  return scelto.empty() ? std::string(NessunFileScelto) : scelto;
}

void Importa::cmdSelezFile_Click() {
  const std::string scelto = Seleziona_File_Import();
  // On cancel the box keeps the file chosen before, so a cancelled reselection does not clear it.
  if (scelto != NessunFileScelto) TxtSelezFile->setText(forms::toQt(scelto));
}

// Read afresh at every click, so options changed between runs apply to the next one. As a side
// effect it stores the ProgressivoUT option in ctx_ rather than in the CorsaImport.
CorsaImport Importa::corsa() {
  CorsaImport c;
  c.file = forms::fromQt(TxtSelezFile->text());
  c.fermaSuErrore = chkErrMsg->isChecked();
  c.chiediSovrascrittura = chkSovrascrittura->isChecked();
  c.percorsoDB = stato().gPercorsoDB;
  c.cartellaProgramma = stato().gCartellaProgramma;
  c.vista.PannelloAttesa = [this](bool visibile) {
    Panel_Attesa->setVisible(visibile);
    // repaint paints at once, unlike update, which waits for the event loop.
    repaint();
  };
  c.vista.MostraBlocco = [this](int numero) {
    // Numbers outside 1 to 7 are ignored. For example, 3 shows blocchi[2] (lbl3), which keeps its
    // slot, so the row fills from left to right.
    if (numero >= 1 && numero <= static_cast<int>(blocchi.size())) blocchi[static_cast<std::size_t>(numero - 1)]->show();
  };
  ctx_.ProgressivoUT = chkProgressivoUT->isChecked();
  return c;
}

void Importa::ridisegna(const ContestoImport& ctx) {
  lblnumriga->setText(QString::number(static_cast<qlonglong>(ctx.NumOperazione)));
  lblTipoRecord->setText(forms::toQt(ctx.PassoCorrente));
  Panel_Attesa->repaint();
}

void Importa::cmdImport_Click() {
  // With stop-on-error off, the overwrite box is made usable again before corsa() reads it.
  if (!chkErrMsg->isChecked()) chkSovrascrittura->setEnabled(true);
  // On a NessunFile outcome, focus moves to the file button so the user can pick a file.
  if (ImportaDatiEsterni(ctx_, connessione(), corsa()) == EsitoImport::NessunFile) cmdSelezFile->setFocus();
}

void Importa::CmdImportaProForma_Click() {
  if (ImportaSuBaseDatiVuota(ctx_, connessione(), corsa()) == EsitoImport::NessunFile) cmdSelezFile->setFocus();
}

}  // namespace

void MostraImporta() {
  // A fresh window, and with it a fresh ContestoImport, for each call; it is destroyed when
  // showModal returns.
  Importa finestra;
  forms::runTime().showModal(finestra);
}

}  // namespace vordan::import
