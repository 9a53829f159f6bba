/*
 * Builds the modal window for emptying cost shares, with three tabs: by dossier, by CIF year and
 * the whole database. The dossier grid is read from the database and cached in righePratiche_. The
 * arrow buttons add the first-column dossier numbers of that grid to PraticheDaCancellare, or
 * remove them. After each change the deletion grid is read again from the database, filtered by
 * that list. Each delete command calls its maintenance routine and reloads the affected lists only
 * when the routine reports Completato. dopoComando then closes the window if the connection is no
 * longer open. The lists are read once, on the first activation after loading.
 */
#include "maintenance/frm_svuota_db.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "core/errore_intercettato.h"
#include "core/stato_globale.h"
#include "maintenance/svuota_comandi.h"
#include "maintenance/svuota_db.h"
#include "platform/db/connection.h"
#include "platform/forms/command_icon.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"

namespace vordan::maintenance {

namespace {

using forms::toQt;

class FrmSvuotaDB final : public forms::Form {
 public:
  FrmSvuotaDB();

 protected:
  void onLoad() override;
  void onActivate() override;

 private:
  QTableWidget* nuovaGriglia(const char* nome);
  QPushButton* nuovoSpostamento(const char* nome, const char* freccia, const char* suggerimento);
  static void mostraRighe(QTableWidget* griglia, const std::vector<RigaPratica>& righe);
  // A read of the lists that fails is told, without the hourglass of the command that
  // read; the list keeps what it showed.
  template <class Lettura>
  static void leggi(Lettura lettura, forms::ScopedHourglass* clessidra = nullptr);
  // The reads after a dossier or year command belong to that command: a failure is told
  // under its name and ends it there.
  template <class Lettura>
  static void leggiDopoComando(const char* comando, Lettura lettura);

  // The three reads raise their errors; each caller says how a failure is told.
  void CaricaGrigliaPratiche();
  void CaricaGrigliaPraticheDaCancellare();
  void CaricaAnnualitaCIF();

  void CmdIns_Click();
  void CmdInsT_Click();
  void CmdCanc_Click();
  void cmdCancT_Click();
  void CmdElimina_Click();
  void CmdEliminaAnnualita_Click();
  void CmdSvuotaDB_Click();
  // A command that could not give the connection back leaves nothing for this window to
  // read: it closes.
  void dopoComando();

  // Set by onLoad and cleared after the first onActivate, so the lists are read once per showing
  // and not each time the window is reactivated, for example after a message box closes.
  bool PrimaAttivazione = true;
  // The dossiers chosen for deletion, passed to the read of the deletion grid and to the commands.
  // Seleziona and Deseleziona change it with a dossier number; cmdCancT_Click empties it, and so
  // does a completed deletion.
  ElencoPratiche PraticheDaCancellare = ElencoVuoto();
  // Kept in the same order as the rows of GrdPratica, so the grid's currentRow indexes it
  // directly, with no need to read the cell text back.
  std::vector<RigaPratica> righePratiche_;
  std::vector<RigaPratica> righeDaCancellare_;  // empty until the deletion grid is first loaded

  QTabWidget* SSTab1 = nullptr;
  QTableWidget* GrdPratica = nullptr;
  QTableWidget* GrdPraticaCanc = nullptr;
  QListWidget* lstAnnualita = nullptr;
};

FrmSvuotaDB::FrmSvuotaDB() : forms::Form("FrmSvuotaDB") {
  setWindowTitle(toQt("Cancellazione dalla Base Dati di ..."));
  auto* layout = new QVBoxLayout(this);
  SSTab1 = forms::newTabs(this, "SSTab1");
  layout->addWidget(SSTab1, 1);

  // Tab 0: the dossiers, the list of those to empty and the command.
  auto* pratiche = new QWidget;
  auto* colonna = new QVBoxLayout(pratiche);
  GrdPratica = nuovaGriglia("GrdPratica");
  colonna->addWidget(GrdPratica, 1);
  auto* spostamenti = new QHBoxLayout;
  spostamenti->addStretch();
  auto* CmdIns = nuovoSpostamento("CmdIns", "\u2193", "Aggiungi una pratica a quelle da eliminare");
  auto* CmdInsT = nuovoSpostamento("CmdInsT", "\u21ca", "Aggiungi tutte le pratiche a quelle da eliminare");
  auto* CmdCanc = nuovoSpostamento("CmdCanc", "\u2191", "Togli una pratica da quelle da eliminare");
  auto* cmdCancT = nuovoSpostamento("cmdCancT", "\u21c8", "Togli tutte le pratiche da quelle da eliminare");
  for (QPushButton* b : {CmdIns, CmdInsT, CmdCanc, cmdCancT}) spostamenti->addWidget(b);
  spostamenti->addStretch();
  colonna->addLayout(spostamenti);
  colonna->addWidget(forms::newLabel(this, "lblDaCancellare", "Da Cancellare:"));
  GrdPraticaCanc = nuovaGriglia("GrdPraticaCanc");
  colonna->addWidget(GrdPraticaCanc, 1);
  auto* comandoPratiche = new QGridLayout;
  auto* CmdElimina = forms::newPictureCommand(
      this, comandoPratiche, 0, "CmdElimina", "lblElimina",
      "Premere il tasto per cancellare le quote parte associate alle pratiche presenti nella griglia");
  colonna->addLayout(comandoPratiche);
  SSTab1->addTab(pratiche, toQt("Quote Parte a Livello di Pratica"));

  // Tab 1: the CIF years.
  auto* sede = new QWidget;
  auto* colonnaSede = new QVBoxLayout(sede);
  colonnaSede->addWidget(forms::newLabel(
      this, "lblAnnualita", "Selezionare le annualità per le quali verranno cancellate le quote parte CIF:"));
  lstAnnualita = forms::newControl<QListWidget>(this, "lstAnnualita");
  lstAnnualita->setSelectionMode(QAbstractItemView::MultiSelection);
  colonnaSede->addWidget(lstAnnualita, 1);
  auto* comandoSede = new QGridLayout;
  auto* CmdEliminaAnnualita = forms::newPictureCommand(
      this, comandoSede, 0, "CmdEliminaAnnualita", "lblEliminaAnnualita",
      "Premere il tasto per cancellare le quote parte CIF associate all'annualità selezionate");
  colonnaSede->addLayout(comandoSede);
  SSTab1->addTab(sede, toQt("Quote Parte a Livello di Sede/Organismo"));

  // Tab 2: the whole database.
  auto* tutto = new QWidget;
  auto* colonnaTutto = new QVBoxLayout(tutto);
  auto* cornice = forms::newGroupBox(this, "Frame1", "Svuotamento base dati");
  auto* comandoTutto = new QGridLayout(cornice);
  auto* CmdSvuotaDB = forms::newPictureCommand(
      this, comandoTutto, 0, "CmdSvuotaDB", "lblSvuotaDB",
      "Verranno rimossi tutti i giustificativi e, conseguentememnte tutte le quote parte presenti sulle "
      "attività nonchè le eventuali quote parte a livello Sede Organismo. (Questa operazione riguarda "
      "tutte le pratiche presenti nella base dati).");
  if (auto* testo = findChild<QLabel*>(QStringLiteral("lblSvuotaDB"))) testo->setWordWrap(true);
  colonnaTutto->addWidget(cornice);
  colonnaTutto->addStretch();
  SSTab1->addTab(tutto, toQt("Giustificativi di spesa    "));

  for (QPushButton* b : {CmdElimina, CmdEliminaAnnualita, CmdSvuotaDB})
    b->setIcon(forms::standardIconFor(b, QStyle::SP_TrashIcon));

  auto* comandi = new QHBoxLayout;
  auto* cmdAiuto = forms::newButton(this, "cmdAiuto", "?");
  cmdAiuto->setFixedWidth(32);
  auto* cmdAnnul = forms::newButton(this, "cmdAnnul", "Esci");
  comandi->addWidget(cmdAiuto);
  comandi->addStretch();
  comandi->addWidget(cmdAnnul);
  layout->addLayout(comandi);
  resize(720, 560);

  // A click in any column moves the current cell to column 0, so CmdIns_Click finds the clicked
  // row through currentRow.
  connect(GrdPratica, &QTableWidget::cellClicked, this, [this](int riga, int) { GrdPratica->setCurrentCell(riga, 0); });
  // A double click on a row adds that dossier, like the down-arrow button.
  connect(GrdPratica, &QTableWidget::cellDoubleClicked, this, [this](int, int) { CmdIns_Click(); });
  connect(CmdIns, &QPushButton::clicked, this, [this] { CmdIns_Click(); });
  connect(CmdInsT, &QPushButton::clicked, this, [this] { CmdInsT_Click(); });
  connect(CmdCanc, &QPushButton::clicked, this, [this] { CmdCanc_Click(); });
  connect(cmdCancT, &QPushButton::clicked, this, [this] { cmdCancT_Click(); });
  connect(CmdElimina, &QPushButton::clicked, this, [this] { CmdElimina_Click(); });
  connect(CmdEliminaAnnualita, &QPushButton::clicked, this, [this] { CmdEliminaAnnualita_Click(); });
  connect(CmdSvuotaDB, &QPushButton::clicked, this, [this] { CmdSvuotaDB_Click(); });
  connect(cmdAnnul, &QPushButton::clicked, this, [this] { unload(); });
}

QTableWidget* FrmSvuotaDB::nuovaGriglia(const char* nome) {
  QTableWidget* griglia = forms::newGrid(this, nome);
  const QStringList intestazioni = {toQt("Num. Pratica"), toQt("Direttiva"), toQt("Anno Gestione"),
                                    toQt("Data Determina"), toQt("Num. Determina")};
  griglia->setColumnCount(static_cast<int>(intestazioni.size()));
  griglia->setHorizontalHeaderLabels(intestazioni);
  griglia->verticalHeader()->hide();
  // Every caption whole; the determination number takes what is left.
  for (int c = 0; c + 1 < griglia->columnCount(); ++c)
    griglia->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  griglia->horizontalHeader()->setStretchLastSection(true);
  griglia->setMinimumHeight(120);
  return griglia;
}

QPushButton* FrmSvuotaDB::nuovoSpostamento(const char* nome, const char* freccia, const char* suggerimento) {
  QPushButton* pulsante = forms::newButton(this, nome, freccia);
  pulsante->setToolTip(toQt(suggerimento));
  pulsante->setFixedSize(40, 32);
  QFont carattere = pulsante->font();
  // The arrows are single glyphs, so the font is made 6 points larger than the button's default to
  // make them readable in a 40 by 32 button.
  carattere.setPointSize(carattere.pointSize() + 6);
  pulsante->setFont(carattere);
  return pulsante;
}

void FrmSvuotaDB::mostraRighe(QTableWidget* griglia, const std::vector<RigaPratica>& righe) {
  // clearContents keeps the header captions. setRowCount then grows or shrinks the grid to the new
  // rows, and a row with fewer values than columns leaves the remaining cells empty.
  griglia->clearContents();
  griglia->setRowCount(static_cast<int>(righe.size()));
  for (int r = 0; r < static_cast<int>(righe.size()); ++r) {
    const RigaPratica& riga = righe[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(riga.size()); ++c)
      griglia->setItem(r, c, new QTableWidgetItem(toQt(riga[static_cast<std::size_t>(c)])));
  }
  // Making the first row current lets CmdIns or CmdCanc act without a prior click. An empty grid
  // keeps currentRow at -1, and CmdIns_Click then does nothing.
  if (!righe.empty()) griglia->setCurrentCell(0, 0);
}

template <class Lettura>
void FrmSvuotaDB::leggi(Lettura lettura, forms::ScopedHourglass* clessidra) {
  try {
    lettura();
  } catch (...) {
    // The error is captured first, while the exception is still current, before the hourglass is
    // turned off so the message appears with the normal cursor.
    const ErroreIntercettato errore = erroreCorrente();
    if (clessidra) clessidra->off();
    MostraErrore(errore, "Errore");
  }
}

template <class Lettura>
void FrmSvuotaDB::leggiDopoComando(const char* comando, Lettura lettura) {
  try {
    lettura();
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    // For example, the command "CmdElimina_Click" with error 3021 and description "X" gives
    // "Errore in Form.FrmSvuotaDB::CmdElimina_Click :3021 - X".
    forms::MsgBox(std::string("Errore in Form.FrmSvuotaDB::") + comando + " :" + std::to_string(errore.numero) +
                      " - " + errore.descrizione,
                  forms::Buttons::OK, forms::Icon::Critical, "ERRORE");
  }
}

void FrmSvuotaDB::onLoad() {
  // The object can be loaded again after an unload, so the first-activation flag and the selection
  // are reset here and not only in the constructor.
  PrimaAttivazione = true;
  PraticheDaCancellare = ElencoVuoto();
}

void FrmSvuotaDB::onActivate() {
  if (!PrimaAttivazione) return;
  // Each read is wrapped on its own, so a failing dossier read still lets the years load. The flag
  // is cleared even after a failure, so later activations do not retry.
  leggi([this] { CaricaGrigliaPratiche(); });
  leggi([this] { CaricaAnnualitaCIF(); });
  PrimaAttivazione = false;
}

void FrmSvuotaDB::CaricaGrigliaPratiche() {
  // The assignment happens only if the read returns. On an exception both the cache and the grid
  // keep their previous rows, so they stay in step.
  righePratiche_ = PraticheConQuote(connessione());
  mostraRighe(GrdPratica, righePratiche_);
}

void FrmSvuotaDB::CaricaGrigliaPraticheDaCancellare() {
  // The deletion grid shows what the database returns for the current list, not the list itself.
  // Its rows are cached so that CmdCanc_Click can map a grid row back to a dossier number.
  righeDaCancellare_ = maintenance::PraticheDaCancellare(connessione(), this->PraticheDaCancellare);
  mostraRighe(GrdPraticaCanc, righeDaCancellare_);
}

void FrmSvuotaDB::CaricaAnnualitaCIF() {
  // Read before the list is cleared: a read that fails leaves the years shown.
  const std::vector<VoceAnnualita> voci = AnnualitaCIF(connessione());
  lstAnnualita->clear();
  for (const VoceAnnualita& voce : voci) {
    auto* elemento = new QListWidgetItem(toQt(voce.testo), lstAnnualita);
    // The year is stored in the item's data; CmdEliminaAnnualita_Click reads it from there and
    // never parses the displayed text.
    elemento->setData(Qt::UserRole, static_cast<qlonglong>(voce.anno));
  }
}

void FrmSvuotaDB::CmdIns_Click() {
  // Created first, so the hourglass covers the reload and is removed on every return path. leggi
  // turns it off early only to show an error.
  forms::ScopedHourglass clessidra;
  const int riga = GrdPratica->currentRow();
  // Nothing is added when no row is current (-1), or when the grid and the cache disagree about
  // the row count.
  if (riga < 0 || riga >= static_cast<int>(righePratiche_.size())) return;
  GrdPratica->setCurrentCell(riga, 0);
  // Column 0 of a cached row is the dossier number ("Num. Pratica").
  Seleziona(righePratiche_[static_cast<std::size_t>(riga)].at(0), PraticheDaCancellare);
  leggi([this] { CaricaGrigliaPraticheDaCancellare(); }, &clessidra);
}

void FrmSvuotaDB::CmdInsT_Click() {
  forms::ScopedHourglass clessidra;
  // Adds every dossier of the top grid, in grid order, then reads the deletion grid once.
  for (const RigaPratica& riga : righePratiche_) Seleziona(riga.at(0), PraticheDaCancellare);
  leggi([this] { CaricaGrigliaPraticheDaCancellare(); }, &clessidra);
}

void FrmSvuotaDB::CmdCanc_Click() {
  forms::ScopedHourglass clessidra;
  if (righeDaCancellare_.empty()) return;
  int riga = GrdPraticaCanc->currentRow();
  // With no valid current row, the first row of the deletion grid is removed. For example,
  // currentRow -1 becomes 0.
  if (riga < 0 || riga >= static_cast<int>(righeDaCancellare_.size())) riga = 0;
  GrdPraticaCanc->setCurrentCell(riga, 0);
  Deseleziona(righeDaCancellare_[static_cast<std::size_t>(riga)].at(0), PraticheDaCancellare);
  leggi([this] { CaricaGrigliaPraticheDaCancellare(); }, &clessidra);
}

void FrmSvuotaDB::cmdCancT_Click() {
  forms::ScopedHourglass clessidra;
  // The reload that follows reads with an empty list.
  PraticheDaCancellare = ElencoVuoto();
  leggi([this] { CaricaGrigliaPraticheDaCancellare(); }, &clessidra);
}

void FrmSvuotaDB::CmdElimina_Click() {
  // Emptiness is judged by the rows of the deletion grid as last read, not by the list itself.
  if (righeDaCancellare_.empty()) {
    forms::MsgBox("Selezionare almeno una pratica prima di premere il tasto.", forms::Buttons::OK,
                  forms::Icon::Information);
    return;
  }
  // Only a completed deletion reloads the grids. Any other outcome skips the reads but still
  // reaches dopoComando.
  if (ComandoElimina(PraticheDaCancellare) == EsitoComando::Completato) {
    // The deletion grid is read with the list as it stands (the emptied dossiers have no
    // shares left to show); the list is emptied only once both grids are read.
    leggiDopoComando("CmdElimina_Click", [this] {
      CaricaGrigliaPratiche();
      CaricaGrigliaPraticheDaCancellare();
      PraticheDaCancellare = ElencoVuoto();
    });
  }
  dopoComando();
}

void FrmSvuotaDB::CmdEliminaAnnualita_Click() {
  std::vector<long> annualita;
  // Collects the year values stored in the selected items, in list order.
  for (int i = 0; i < lstAnnualita->count(); ++i)
    if (lstAnnualita->item(i)->isSelected())
      annualita.push_back(static_cast<long>(lstAnnualita->item(i)->data(Qt::UserRole).toLongLong()));
  if (annualita.empty()) {
    forms::MsgBox("Selezionare almeno un' annualità prima di premere il tasto.", forms::Buttons::OK,
                  forms::Icon::Information);
    return;
  }
  // The current dossier list is passed along with the years.
  if (ComandoEliminaAnnualita(PraticheDaCancellare, annualita) == EsitoComando::Completato)
    leggiDopoComando("CmdEliminaAnnualita_Click", [this] { CaricaAnnualitaCIF(); });
  dopoComando();
}

void FrmSvuotaDB::CmdSvuotaDB_Click() {
  if (ComandoSvuotaDB() == EsitoComando::Completato) {
    // Uses leggi rather than leggiDopoComando: a read failure is shown under the plain "Errore"
    // title, and the dossier list is left as it was.
    leggi([this] {
      CaricaGrigliaPratiche();
      CaricaGrigliaPraticheDaCancellare();
    });
  }
  dopoComando();
}

void FrmSvuotaDB::dopoComando() {
  // Called after every command, whatever its outcome. Once a command has left the connection
  // closed, no list can be read, so the window unloads.
  if (!connessione().isOpen()) unload();
}

}  // namespace

void MostraFrmSvuotaDB() {
  // The window lives on the stack. showModal returns after the user closes it, and the object is
  // destroyed when this function returns.
  FrmSvuotaDB finestra;
  forms::runTime().showModal(finestra);
}

}  // namespace vordan::maintenance
