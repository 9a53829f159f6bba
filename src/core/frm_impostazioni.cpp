#include "core/frm_impostazioni.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <filesystem>

#include "core/aiuto.h"
#include "core/cartella_programma.h"
#include "core/cfileini.h"
#include "core/frm_server_client.h"
#include "core/impostazioni_installazione.h"
#include "core/prima_installazione.h"
#include "core/stato_globale.h"
#include "platform/forms/command_icon.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"

namespace vordan {

namespace {

constexpr long ArgomentoAiutoImpostazioni = 111;
constexpr const char* FiltroBaseDati = "Base dati (*.mdb)|*.mdb|Tutti i file (*.*)|*.*";
constexpr const char* TestoFileAiutoMancante = "File di Aiuto non presente";

using forms::toQt;

QPushButton* pulsante(QWidget* padre, const char* nome, const char* testo,
                      QStyle::StandardPixmap immagine) {
  QPushButton* bottone = forms::newButton(padre, nome, testo);
  bottone->setIcon(forms::standardIconFor(bottone, immagine));
  return bottone;
}

bool fileAiutoPresente() {
  std::error_code errore;
  const std::string& file = stato().gFileAiuto;
  return !file.empty() && std::filesystem::is_regular_file(file, errore);
}

}  // namespace

Frm_Impostazioni::Frm_Impostazioni() : Form("Frm_Impostazioni") {
  setWindowTitle(toQt("Impostazioni modalità di funzionamento"));
  auto* layout = new QVBoxLayout(this);

  layout->addWidget(forms::newLabel(this, "lblModalita",
                                    "Scegliere la modalità di funzionamento:\n"
                                    "Indicare se la procedura sarà utilitzzata\n"
                                    "in ambiente locale (StandAlone)\n"
                                    "o in rete (Multiutenza)."));

  auto* opzioni = new QHBoxLayout;
  opt_Locale_ = forms::newOption(this, "opt_Locale", "StandAlone");
  opt_Locale_->setChecked(true);
  opt_InRete_ = forms::newOption(this, "opt_InRete", "Multiutenza");
  opzioni->addWidget(opt_Locale_);
  opzioni->addWidget(opt_InRete_);
  opzioni->addStretch();
  layout->addLayout(opzioni);

  QLabel* lblPercorso = forms::newLabel(
      this, "lblPercorso",
      "Indicare ora il percorso completo del database selezionandolo dalla relativa finestra "
      "di dialogo premendo il pulsante \"Sfoglia...\".");
  lblPercorso->setWordWrap(true);
  layout->addWidget(lblPercorso);

  auto* riga = new QHBoxLayout;
  txtDatabase_ = forms::newTextBox(this, "txtDatabase");
  txtDatabase_->setReadOnly(true);
  txtDatabase_->setMinimumWidth(380);
  cmdSfoglia_ = forms::newButton(this, "cmdSfoglia", "Sfoglia...");
  riga->addWidget(txtDatabase_, 1);
  riga->addWidget(cmdSfoglia_);
  layout->addLayout(riga);

  auto* pulsanti = new QHBoxLayout;
  Cmd_Ok_ = pulsante(this, "Cmd_Ok", "Salva", QStyle::SP_DialogSaveButton);
  cmdHelp_ = pulsante(this, "cmdHelp", "Help", QStyle::SP_DialogHelpButton);
  cmdEsci_ = pulsante(this, "cmdEsci", "Esci dall'installazione", QStyle::SP_DialogCloseButton);
  pulsanti->addWidget(Cmd_Ok_);
  pulsanti->addWidget(cmdHelp_);
  pulsanti->addStretch();
  pulsanti->addWidget(cmdEsci_);
  layout->addLayout(pulsanti);

  connect(cmdSfoglia_, &QPushButton::clicked, this, [this] { cmdSfoglia_Click(); });
  connect(Cmd_Ok_, &QPushButton::clicked, this, [this] { Cmd_Ok_Click(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  connect(cmdEsci_, &QPushButton::clicked, this, [] { confermaInterruzioneInstallazione(); });
}

void Frm_Impostazioni::onLoad() {
  salvato_ = false;
  stato().gFileAiuto = fileNelProgramma(NomeFileAiuto).string();
  // The dialog opens all the same; only its help is missing.
  if (!fileAiutoPresente())
    forms::MsgBox(TestoFileAiutoMancante, forms::Buttons::OK, forms::Icon::Exclamation,
                  "Imposta Aiuto");
}

void Frm_Impostazioni::onActivate() {
  // The role is asked again at every activation until one is saved.
  cFileINI& ini = fileINI();
  ini.setSezione("Installazione");
  stato().gRuoloPostazione = ini.Leggi("Versione", "");
  if (!stato().gRuoloPostazione.empty()) return;
  frmServerClient ruolo;
  forms::runTime().showModal(ruolo);
}

// A type kept from a refused save would be written with no database: every later start
// would then stop for want of it without asking again. With the type left empty the start
// stops as before, and the next one shows this dialog again.
void Frm_Impostazioni::onUnload(bool& cancel) {
  (void)cancel;
  if (!salvato_) stato().gTipoInstallazione.clear();
}

void Frm_Impostazioni::cmdSfoglia_Click() {
  forms::FileDialogRequest richiesta;
  richiesta.filter = FiltroBaseDati;
  richiesta.initialFolder = stato().gCartellaProgramma;
  const std::string scelto = forms::runTime().openFile(richiesta);
  if (scelto.empty()) return;  // cancelled: the previous choice stands
  percorsoScelto_ = scelto;
  const PercorsoMostrato mostrato = percorsoDaMostrare(scelto);
  txtDatabase_->setText(toQt(mostrato.testo));
  txtDatabase_->setToolTip(toQt(mostrato.suggerimento));
}

void Frm_Impostazioni::Cmd_Ok_Click() {
  StatoGlobale& s = stato();
  s.gTipoInstallazione = opt_Locale_->isChecked() ? "StandAlone" : "Multiutenza";
  const std::string rifiuto = controllaBaseDatiScelta(percorsoScelto_);
  if (!rifiuto.empty()) {
    forms::MsgBox(rifiuto, forms::Buttons::OK, forms::Icon::Critical, TitoloControlloDati);
    return;
  }
  s.gPercorsoDB = percorsoScelto_;
  s.gNomeFileDB = nomeFileSenzaCartella(percorsoScelto_);
  salvato_ = true;
  unload();
}

void Frm_Impostazioni::cmdHelp_Click() {
  if (fileAiutoPresente()) {
    MostraAiuto(ArgomentoAiutoImpostazioni);
  } else {
    forms::MsgBox(TestoFileAiutoMancante, forms::Buttons::OK, forms::Icon::Information, "Aiuto");
  }
}

void registraDialoghiPrimaInstallazione() {
  impostaDialogoPrimaInstallazione([] {
    Frm_Impostazioni dialogo;
    forms::runTime().showModal(dialogo);
  });
}

}  // namespace vordan
