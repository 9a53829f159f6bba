#include "maintenance/frm_backup.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <filesystem>
#include <string>

#include "core/cfileini.h"
#include "core/connessioni.h"
#include "core/errore_intercettato.h"
#include "core/form_con_aiuto.h"
#include "core/stato_globale.h"
#include "maintenance/backup_zip.h"
#include "platform/db/connection.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"

namespace vordan::maintenance {

namespace {

using forms::Answer;
using forms::Buttons;
using forms::Icon;

constexpr long ArgomentoAiuto = 900;
constexpr const char* TitoloDialogo = "File di Archivio";
constexpr const char* FiltroDialogo = "File zip (*.zip)|*.zip";
constexpr const char* SezioneBaseDati = "BaseDati";
constexpr const char* ChiaveFileBackup = "FileBackup";
constexpr int SchedaSalvataggio = 0;
constexpr int SchedaRecupero = 1;

// Where the file dialog opens when no backup path is known: the user's home folder, where
// the user's own files are (there is no removable drive to propose).
std::string cartellaUtente() { return forms::fromQt(QDir::homePath()); }

// The folder of a backup path, or the home folder for none (or a path with no folder).
std::string cartellaDelBackup(const std::string& percorso) {
  const std::string cartella = CartellaDi(percorso);
  return cartella.empty() ? cartellaUtente() : cartella;
}

// "Recupero fallito" and, on the next line, why: the user learns what to do about it (free
// some space, choose another archive) and that the database in use was left as it was.
std::string testoRecuperoFallito(EsitoRecupero esito, const std::string& nomeBaseDati) {
  std::string motivo;
  switch (esito) {
    case EsitoRecupero::ArchivioAssente:
      motivo = "Il file indicato non esiste.";
      break;
    case EsitoRecupero::ArchivioDanneggiato:
      motivo = "Il file indicato è danneggiato o incompleto, oppure non è un archivio .zip.";
      break;
    case EsitoRecupero::SpazioInsufficiente:
      motivo = "Lo spazio libero sul disco non basta per estrarre la base dati contenuta "
               "nell'archivio: liberare spazio e ritentare.";
      break;
    case EsitoRecupero::TroppoGrande:
      motivo = "L'archivio dichiara un file " + nomeBaseDati +
               " più grande di 2 GB, che nessuna base dati del programma può raggiungere: "
               "l'archivio è danneggiato o non è un salvataggio del programma.";
      break;
    case EsitoRecupero::BaseDatiAssente:
      motivo = "L'archivio non contiene la base dati del programma (il file " + nomeBaseDati + ").";
      break;
    case EsitoRecupero::BaseDatiNonValida:
      motivo = "Il file " + nomeBaseDati +
               " contenuto nell'archivio non è una base dati di questo programma.";
      break;
    case EsitoRecupero::Eseguito:
      break;
  }
  return "Recupero fallito\r\n" + motivo + "\r\nLa base dati in uso non è stata modificata.";
}

std::string descrizioneErrore(const ErroreIntercettato& errore) {
  return std::to_string(errore.numero) + " - " + errore.descrizione;
}

// A tab's confirm and exit commands are off while its work runs, on again however it ends.
class ComandiOccupati {
 public:
  ComandiOccupati(QPushButton* conferma, QPushButton* esci) : conferma_(conferma), esci_(esci) {
    conferma_->setEnabled(false);
    esci_->setEnabled(false);
  }
  ~ComandiOccupati() {
    if (conferma_) conferma_->setEnabled(true);
    if (esci_) esci_->setEnabled(true);
  }
  ComandiOccupati(const ComandiOccupati&) = delete;
  ComandiOccupati& operator=(const ComandiOccupati&) = delete;

 private:
  QPointer<QPushButton> conferma_;
  QPointer<QPushButton> esci_;
};

class frmBackup final : public FormConAiuto {
 public:
  frmBackup();

 protected:
  void onLoad() override;
  void onUnload(bool& cancel) override;

 private:
  void caricaImpostazioni();
  void preparaDialogo(int scheda);
  std::string percorsoCompleto(QLineEdit* casella);
  void SSTab1_Click();
  void cmdSfogliaBak_Click();
  void cmdSfogliaZip_Click();
  void cmdConfermaBak_Click();
  void cmdConfermaZip_Click();
  void abilitaMain(bool abilitata);
  forms::FileDialogRequest richiestaDialogo() const;

  QTabWidget* SSTab1 = nullptr;
  QLineEdit* txtFileBak = nullptr;
  QPushButton* cmdSfogliaBak = nullptr;
  QPushButton* cmdConfermaBak = nullptr;
  QLineEdit* txtFileZip = nullptr;
  QPushButton* cmdSfogliaZip = nullptr;
  QRadioButton* optSost = nullptr;
  QRadioButton* optAll = nullptr;
  QPushButton* cmdConfermaZip = nullptr;
  std::array<QPushButton*, 2> cmdEsci{};

  // The file dialog's state, shared by both tabs: where it opens and the name it proposes.
  std::string cartellaIniziale_;
  std::string nomeFile_;
  QPointer<QWidget> main_;
};

QPushButton* pulsanteSfoglia(QWidget* genitore, const char* nome) {
  QPushButton* sfoglia = forms::newButton(genitore, nome, "...");
  sfoglia->setToolTip(forms::toQt("Scegli il database"));
  sfoglia->setFixedWidth(32);
  return sfoglia;
}

// The confirm and exit commands at the foot of a tab.
QHBoxLayout* piede(QPushButton* conferma, QPushButton* esci) {
  auto* riga = new QHBoxLayout;
  riga->addStretch();
  conferma->setMinimumWidth(96);
  esci->setMinimumWidth(96);
  riga->addWidget(conferma);
  riga->addWidget(esci);
  return riga;
}

frmBackup::frmBackup() : FormConAiuto("frmBackup", ArgomentoAiuto) {
  setWindowTitle(forms::toQt("Salvataggio/Recupero Dati"));
  auto* layout = new QVBoxLayout(this);
  SSTab1 = forms::newTabs(this, "SSTab1");
  layout->addWidget(SSTab1);

  auto* salvataggio = new QWidget;
  auto* s = new QGridLayout(salvataggio);
  s->addWidget(forms::newLabel(salvataggio, "lblFileBak", "File di Backup:"), 0, 0, 1, 2);
  txtFileBak = forms::newTextBox(salvataggio, "txtFileBak");
  txtFileBak->setMinimumWidth(380);
  s->addWidget(txtFileBak, 1, 0);
  cmdSfogliaBak = pulsanteSfoglia(salvataggio, "cmdSfogliaBak");
  s->addWidget(cmdSfogliaBak, 1, 1);
  s->setRowStretch(2, 1);
  cmdConfermaBak = forms::newButton(salvataggio, "cmdConfermaBak", "Conferma");
  cmdEsci[0] = forms::newButton(salvataggio, "cmdEsci", "Esci");
  s->addLayout(piede(cmdConfermaBak, cmdEsci[0]), 3, 0, 1, 2);
  SSTab1->addTab(salvataggio, forms::toQt("Salvataggio Dati"));

  auto* recupero = new QWidget;
  auto* r = new QGridLayout(recupero);
  r->addWidget(forms::newLabel(recupero, "lblFileZip", "File .zip da ripristinare:"), 0, 0, 1, 2);
  txtFileZip = forms::newTextBox(recupero, "txtFileZip");
  r->addWidget(txtFileZip, 1, 0);
  cmdSfogliaZip = pulsanteSfoglia(recupero, "cmdSfogliaZip");
  r->addWidget(cmdSfogliaZip, 1, 1);
  optSost = forms::newOption(recupero, "optSost", "Sostituisci la base dati corrente");
  optSost->setToolTip(forms::toQt(
      "La base dati recuperata viene sostituita a quella corrente. Uscendo da questa finestra "
      "sarà già possibile lavorare sul recupero appena effettuato."));
  optSost->setChecked(true);
  r->addWidget(optSost, 2, 0, 1, 2);
  optAll = forms::newOption(
      recupero, "optAll",
      "Sostituisci la base dati corrente e conservane una copia nella cartella \"BackupDB\"");
  r->addWidget(optAll, 3, 0, 1, 2);
  r->setRowStretch(4, 1);
  cmdConfermaZip = forms::newButton(recupero, "cmdConfermaZip", "Conferma");
  cmdEsci[1] = forms::newButton(recupero, "cmdEsci", "Esci");
  r->addLayout(piede(cmdConfermaZip, cmdEsci[1]), 5, 0, 1, 2);
  SSTab1->addTab(recupero, forms::toQt("Recupero Dati"));

  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
  // A click on the tab already shown prepares it again too (the restore box takes the
  // backup path anew); a click on another tab is handled by the change it makes.
  connect(SSTab1, &QTabWidget::tabBarClicked, this, [this](int scheda) {
    if (scheda == SSTab1->currentIndex()) SSTab1_Click();
  });
  connect(cmdSfogliaBak, &QPushButton::clicked, this, [this] { cmdSfogliaBak_Click(); });
  connect(cmdSfogliaZip, &QPushButton::clicked, this, [this] { cmdSfogliaZip_Click(); });
  connect(cmdConfermaBak, &QPushButton::clicked, this, [this] { cmdConfermaBak_Click(); });
  connect(cmdConfermaZip, &QPushButton::clicked, this, [this] { cmdConfermaZip_Click(); });
  for (QPushButton* esci : cmdEsci) connect(esci, &QPushButton::clicked, this, [this] { unload(); });
  resize(520, 240);
}

void frmBackup::abilitaMain(bool abilitata) {
  if (!abilitata) {
    main_ = nullptr;
    for (forms::Form* form : forms::runTime().activeForms())
      if (form->objectName() == QLatin1String("Main")) main_ = form;
  }
  if (main_) main_->setEnabled(abilitata);
}

void frmBackup::onLoad() {
  abilitaMain(false);
  // The database file is read into the archive, or replaced, with no connection open.
  connessione().close();
  for (;;) {
    try {
      caricaImpostazioni();
      return;
    } catch (...) {
      const ErroreIntercettato errore = erroreCorrente();
      if (forms::MsgBox("Si è verificato il seguente errore: " + descrizioneErrore(errore) +
                            "\r\nRitentare l'operazione?",
                        Buttons::RetryCancel, Icon::Critical, "frmBackup_Load") != Answer::Retry) {
        unload();
        return;
      }
    }
  }
}

void frmBackup::caricaImpostazioni() {
  fileINI().setSezione(SezioneBaseDati);
  const std::string ultimo = fileINI().Leggi(ChiaveFileBackup, "");
  cartellaIniziale_ = cartellaDelBackup(ultimo);
  txtFileBak->setText(forms::toQt(ultimo));
  txtFileZip->setText(forms::toQt(ultimo));
  if (SSTab1->currentIndex() == SchedaSalvataggio)
    preparaDialogo(SchedaSalvataggio);
  else
    nomeFile_ = ultimo;
}

void frmBackup::preparaDialogo(int scheda) {
  if (scheda == SchedaSalvataggio) {
    nomeFile_ = (std::filesystem::path(cartellaIniziale_) / NomeBackupPredefinito).string();
    return;
  }
  const std::string backup = forms::fromQt(txtFileBak->text());
  cartellaIniziale_ = cartellaDelBackup(backup);
  txtFileZip->setText(forms::toQt(backup));
  std::error_code ec;
  nomeFile_ = !backup.empty() && std::filesystem::is_regular_file(backup, ec) ? backup : std::string();
}

void frmBackup::SSTab1_Click() {
  try {
    const int scheda = SSTab1->currentIndex();
    preparaDialogo(scheda);
    if (scheda == SchedaSalvataggio) {
      cmdSfogliaBak->setFocus();
    } else {
      optSost->setFocus();
      cmdSfogliaZip->setFocus();
    }
  } catch (const std::exception&) {
    // A tab that cannot prepare the dialog still shows; the dialog opens as it was.
  }
}

forms::FileDialogRequest frmBackup::richiestaDialogo() const {
  forms::FileDialogRequest richiesta;
  richiesta.title = TitoloDialogo;
  richiesta.filter = FiltroDialogo;
  richiesta.initialFolder = cartellaIniziale_;
  richiesta.initialName = nomeFile_;
  return richiesta;
}

void frmBackup::cmdSfogliaBak_Click() {
  try {
    const std::string scelto = forms::runTime().saveFile(richiestaDialogo());
    if (scelto.empty()) return;
    // The one dialog keeps the name chosen last and proposes it the next time.
    nomeFile_ = scelto;
    txtFileBak->setText(forms::toQt(scelto));
  } catch (const std::exception&) {
  }
}

void frmBackup::cmdSfogliaZip_Click() {
  try {
    const std::string scelto = forms::runTime().openFile(richiestaDialogo());
    if (scelto.empty()) return;
    nomeFile_ = scelto;
    txtFileZip->setText(forms::toQt(scelto));
  } catch (const std::exception&) {
  }
}

// A bare file name, typed with no folder, names a file in the folder the file dialog opens
// in, as the dialog itself would read it; the box then shows the whole path, so that the
// user sees where the archive goes and the path kept for the next time is whole.
std::string frmBackup::percorsoCompleto(QLineEdit* casella) {
  const std::string digitato = forms::fromQt(casella->text());
  if (digitato.empty() || digitato.find('/') != std::string::npos) return digitato;
  const std::string completo = (std::filesystem::path(cartellaIniziale_) / digitato).string();
  casella->setText(forms::toQt(completo));
  return completo;
}

void frmBackup::cmdConfermaBak_Click() {
  const std::string percorso = percorsoCompleto(txtFileBak);
  if (percorso.empty()) {
    forms::MsgBox("Selezionare prima un nome per l'Archivio di Backup.", Buttons::OK, Icon::Critical, "Errore");
    cmdSfogliaBak->setFocus();
    return;
  }
  EsitoBackup esito = EsitoBackup::Fallito;
  FileProtetto rifiuto;
  try {
    const forms::ScopedHourglass clessidra;
    const ComandiOccupati occupati(cmdConfermaBak, cmdEsci[0]);
    esito = ScriviBackup(stato().gPercorsoDB, percorso, &rifiuto);
  } catch (...) {
    MostraErrore(erroreCorrente(), "Errore");
    unload();
    return;
  }
  fileINI().setSezione(SezioneBaseDati);
  switch (esito) {
    case EsitoBackup::Eseguito: {
      // The archive written (".zip" given to a name without it) is what the box shows and
      // the restore proposes next: the name as typed may name no file at all.
      const std::string archivio = NomeArchivioDi(percorso).percorso().string();
      txtFileBak->setText(forms::toQt(archivio));
      fileINI().Scrivi(ChiaveFileBackup, archivio);
      forms::MsgBox("Backup eseguito con successo.", Buttons::OK, Icon::Information);
      break;
    }
    case EsitoBackup::Fallito:
      fileINI().Scrivi(ChiaveFileBackup, "");
      forms::MsgBox("Backup fallito", Buttons::OK, Icon::Critical);
      break;
    case EsitoBackup::SuFileProtetto:
      forms::MsgBox("Il file di backup non può essere " + rifiuto.descrizione + " (" + rifiuto.percorso.string() +
                        "): scegliere un altro nome.",
                    Buttons::OK, Icon::Critical, "Errore");
      cmdSfogliaBak->setFocus();
      break;
  }
}

void frmBackup::cmdConfermaZip_Click() {
  const std::string percorso = percorsoCompleto(txtFileZip);
  if (percorso.empty()) {
    forms::MsgBox("Nessun file da ripristinare selezionato.", Buttons::OK, Icon::Critical, "Errore");
    cmdSfogliaZip->setFocus();
    return;
  }
  RichiestaRecupero richiesta;
  richiesta.archivio = percorso;
  richiesta.baseDati = stato().gPercorsoDB;
  richiesta.cartellaProgramma = stato().gCartellaProgramma;
  richiesta.conservaCopia = optAll->isChecked();
  EsitoRecupero esito = EsitoRecupero::Eseguito;
  try {
    const forms::ScopedHourglass clessidra;
    const ComandiOccupati occupati(cmdConfermaZip, cmdEsci[1]);
    esito = RecuperaBackup(richiesta);
  } catch (...) {
    MostraErrore(erroreCorrente());
    unload();
    return;
  }
  if (esito == EsitoRecupero::Eseguito)
    forms::MsgBox("Recupero eseguito con successo", Buttons::OK, Icon::Information);
  else
    forms::MsgBox(testoRecuperoFallito(esito, richiesta.baseDati.filename().string()), Buttons::OK,
                  Icon::Critical);
}

void frmBackup::onUnload(bool& cancel) {
  (void)cancel;
  // Exclusively, whatever the installation type: the main window's commands that follow
  // expect the file held as their command found it.
  while (!connessione().isOpen()) {
    try {
      ApriConnessioneEsclusiva();
    } catch (...) {
      const ErroreIntercettato errore = erroreCorrente();
      if (forms::MsgBox("Non è stato possibile riaprire la base dati.\r\nErrore " +
                            descrizioneErrore(errore) +
                            "\r\n\r\nRitentare l'operazione? Annullando, il programma verrà chiuso.",
                        Buttons::RetryCancel, Icon::Critical, "frmBackup_Unload") == Answer::Retry)
        continue;
      // Without its database the program can do nothing: it ends in order.
      abilitaMain(true);
      forms::runTime().endProgram();
    }
  }
  abilitaMain(true);
}

}  // namespace

void MostraFrmBackup() {
  // One window while it is open, as a form loaded by name is one instance.
  static QPointer<frmBackup> aperta;
  if (!aperta) {
    aperta = new frmBackup;
    QObject::connect(aperta, &forms::Form::unloaded, aperta, &QObject::deleteLater);
  }
  forms::runTime().showModeless(*aperta);
}

}  // namespace vordan::maintenance
