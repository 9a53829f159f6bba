/*
 * Lists the operator's expense documents (the register) by document type in a modal window,
 * filtered by a partner and by one of five views, and lets the user search, create, edit and
 * delete documents. The rows live in the window's righe_ vector, and ModelloRegistro shows them to
 * the grid by reference, so every reread ends with a model reset. New and edit fill the hand-off
 * record canale_ and open the editor through ApriEditorFatture. On the next activation, onActivate
 * reads canale_ and the shared current document number to reselect the type and the row. Two
 * commands are created hidden: one downloads office-check outcomes on an exclusively held
 * connection and gives it back on every path, and the other exports non-admitted shares to a
 * workbook built from a template.
 */
#include "documents/cerca_da_main.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <filesystem>

#include "core/aiuto.h"
#include "core/connessioni.h"
#include "core/errore_intercettato.h"
#include "core/filtri_input.h"
#include "core/filtri_input_qt.h"
#include "core/record.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "core/una_alla_volta.h"
#include "documents/fatture.h"
#include "documents/finestra_cerca_da_main.h"
#include "documents/servizi_registro.h"
#include "platform/db/connection.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/trim.h"
#include "platform/transfer/transfer_control.h"
#include "reports/esiti_controlli.h"
#include "reports/esiti_esportazione.h"
#include "server/controllo_trasferimento.h"
#include "server/invia_e_attendi.h"

namespace vordan::documents {

namespace {

// Holds the replacement for the editor opener in a function-local static. It starts empty, and
// ApriEditorFatture then falls back to the real editor.
ApriFatture& apriFatture() {
  static ApriFatture apri;
  return apri;
}

// The help topic is used twice: it is passed to the FormConAiuto base and to MostraAiuto when the
// "?" button is pressed.
constexpr long kArgomentoAiuto = 30000;

// Builds a document's four-part key (group, operator, progressive number, CIF year). It is used to
// compare rows when repositioning, to build the selection, and to list the keys for
// VicinoDopoEliminazione.
ChiaveDocumento chiaveDi(const RigaRegistro& riga) {
  return {std::string(riga.grupOpe()), std::string(riga.operatore()), std::string(riga.progrGiustificativo()),
          std::string(riga.annualitaCif())};
}
// The rows the register shows at least, and the width it opens at (within a 1024 x 768 screen).
constexpr int kRigheVisibiliRicerca = 10;
constexpr int kLarghezzaIniziale = 980;

}  // namespace

// The opener is moved in. Setting an empty function brings back the real editor, because
// ApriEditorFatture tests the function before calling it.
void impostaApriFatture(ApriFatture apri) { apriFatture() = std::move(apri); }

// The request is passed by reference. Callers pass canale_, whose esito and tipoGiustifSalvato
// fields onActivate reads once the modal editor has closed.
void ApriEditorFatture(RichiestaFatture& richiesta) {
  if (apriFatture()) {
    apriFatture()(richiesta);
    return;
  }
  Fatture editor(connessione(), richiesta);
  forms::runTime().showModal(editor);
}

// A process-wide number for the current document. nuovo clears it, modifica sets it to the chosen
// document, and onActivate positions the grid on it.
std::string& progrGiustificativoCorrente() {
  static std::string progr;
  return progr;
}

// The grid's rows as a table model: the register can hold tens of thousands of documents,
// so the cells are read from the rows when shown rather than copied into items.
class ModelloRegistro : public QAbstractTableModel {
 public:
  // Keeps a reference to the window's rows, not a copy. Every change to that vector must therefore
  // be followed by ricarica(), or the view may ask for rows the vector no longer has.
  explicit ModelloRegistro(const std::vector<RigaRegistro>& righe) : righe_(righe) {}
  // An empty begin/end reset is enough to tell attached views that every row and column may have
  // changed. They then re-query the counts and the cells.
  void ricarica() {
    beginResetModel();
    endResetModel();
  }
  // The table is flat: a valid parent has no child rows or columns.
  int rowCount(const QModelIndex& genitore = {}) const override {
    return genitore.isValid() ? 0 : static_cast<int>(righe_.size());
  }
  int columnCount(const QModelIndex& genitore = {}) const override {
    return genitore.isValid() ? 0 : static_cast<int>(ColonneGriglia().size());
  }
  // Only display text is served. Each cell is read from the row's cella() and converted by
  // forms::toQt at the moment it is drawn.
  QVariant data(const QModelIndex& indice, int ruolo) const override {
    if (ruolo != Qt::DisplayRole || !indice.isValid()) return {};
    return forms::toQt(righe_[static_cast<std::size_t>(indice.row())].cella(static_cast<std::size_t>(indice.column())));
  }
  // Only horizontal headers get text, taken from ColonneGriglia's captions. Vertical headers are
  // left to the view's defaults.
  QVariant headerData(int sezione, Qt::Orientation verso, int ruolo) const override {
    if (ruolo != Qt::DisplayRole || verso != Qt::Horizontal) return {};
    return QString::fromUtf8(ColonneGriglia()[static_cast<std::size_t>(sezione)].intestazione);
  }

 private:
  const std::vector<RigaRegistro>& righe_;
};

// c_ starts on the given connection and may later be repointed by suConnessioneDelProgramma. The
// model is built over righe_ before costruisci attaches it to the grid.
CercaDaMain::CercaDaMain(db::Connection& connessione, QWidget* genitore)
    : FormConAiuto("CercaDaMain", kArgomentoAiuto, genitore), c_(&connessione),
      modello_(std::make_unique<ModelloRegistro>(righe_)) {
  costruisci();
}

CercaDaMain::~CercaDaMain() = default;

// Builds the layout top to bottom: caption, type and partner combos, view options, grid with its
// empty notice, search row, command row, and waiting panel. It then sets the opening size and
// connects every signal.
void CercaDaMain::costruisci() {
  setWindowTitle(QString::fromUtf8("Giustificativi di spesa"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(forms::newLabel(this, "Label2", "Elenco dei giustificativi di spesa per tipologia di documento"));

  auto* filtri = new QGridLayout;
  filtri->addWidget(forms::newLabel(this, "Label1", "Tipo Giustificativo"), 0, 0);
  cmb_fattura_ = forms::newComboBox(this, "cmb_fattura");
  filtri->addWidget(cmb_fattura_, 0, 1);
  filtri->addWidget(forms::newLabel(this, "Label3", "Filtra per Partner"), 1, 0);
  cmbPartner_ = forms::newComboBox(this, "cmbPartner");
  filtri->addWidget(cmbPartner_, 1, 1);
  filtri->setColumnStretch(1, 1);
  layout->addLayout(filtri);

  auto* viste = new QHBoxLayout;
  optTutti_ = forms::newOption(this, "optTutti", "Tutti");
  optTutti_->setToolTip(QString::fromUtf8("Visualizza tutti i giustificativi (anche i Costi Indiretti di funzionamento)."));
  optCIF_ = forms::newOption(this, "optCIF", "Solo CIF");
  optCIF_->setToolTip(QString::fromUtf8("Visualizza solo i Costi Indiretti di Funzionamento "));
  optNonCIF_ = forms::newOption(this, "optNonCIF", "Solo non CIF");
  optNonCIF_->setToolTip(
      QString::fromUtf8("Visualizza solo i giustificativi che NON sono Costi Indiretti di Funzionamento "));
  optNONammessiPratica_ = forms::newOption(this, "optNONammessiPratica",
                                           "Solo Non Ammissibli               (per la pratica selezionata)");
  optNONammessiPratica_->setToolTip(
      QString::fromUtf8("Visualizza solo i giustificativi NON ammissibili collegati alla pratica selezionata"));
  optNONammessiTutti_ = forms::newOption(this, "optNONammessiTutti", "Non Ammissibli (tutti)");
  optNONammessiTutti_->setToolTip(
      QString::fromUtf8("Visualizza solo i giustificativi NON ammissibili (su tutte le pratiche)"));
  // All five options share the window as parent, so Qt makes them auto-exclusive. Checking one, as
  // onLoad does with optTutti_, unchecks the others.
  for (QRadioButton* opzione : {optTutti_, optCIF_, optNonCIF_, optNONammessiPratica_, optNONammessiTutti_})
    viste->addWidget(opzione);
  viste->addStretch(1);
  layout->addLayout(viste);
  auto* Label4 = forms::newLabel(this, "Label4",
                                 "(Il filtro 'tipo giustificativo' viene ignorato per le opzioni Non-Ammissibili)");
  layout->addWidget(Label4);

  grdGiustif_ = forms::newControl<QTableView>(this, "grdGiustif");
  grdGiustif_->setModel(modello_.get());
  forms::makeListGrid(grdGiustif_);
  // The first four columns of ColonneGriglia are hidden. selezionaRiga therefore makes column 4
  // current, the first one shown.
  for (int colonna = 0; colonna < 4; ++colonna) grdGiustif_->setColumnHidden(colonna, true);
  // Each column whose field has a currency gets Euro or Lire formatting. Columns whose field gives
  // ValutaCampo::Nessuna keep the grid's default kind.
  for (std::size_t colonna = 0; colonna < ColonneGriglia().size(); ++colonna) {
    const ValutaCampo valuta = ValutaDelCampo(ColonneGriglia()[colonna].campo);
    if (valuta != ValutaCampo::Nessuna)
      forms::setColumnKind(grdGiustif_, static_cast<int>(colonna),
                           valuta == ValutaCampo::Euro ? forms::ColumnKind::Euro : forms::ColumnKind::Lire);
  }
  forms::setMinimumVisibleRows(grdGiustif_, kRigheVisibiliRicerca);
  forms::fitColumns(grdGiustif_);
  layout->addWidget(grdGiustif_, 1);
  // An empty list: the notice, framed, stands where the grid stood; nothing else moves.
  lblNessunGiust_ = forms::newLabel(this, "lblNessunGiust", "Nessun Giustificativo per il tipo documento selezionato");
  // The notice gets the grid's stretch factor of 1. aggiornaVisibilita swaps the two, so an empty
  // list takes the grid's space.
  lblNessunGiust_->setFrameShape(QFrame::StyledPanel);
  lblNessunGiust_->setAlignment(Qt::AlignCenter);
  lblNessunGiust_->hide();
  layout->addWidget(lblNessunGiust_, 1);

  auto* ricerca = new QHBoxLayout;
  Label34_ = forms::newLabel(this, "Label34", "Stringa di ricerca");
  txt_cerca_ = forms::newTextBox(this, "txt_cerca");
  // Filters the keys typed into the search box with FiltraTastoDescrittivo.
  applicaFiltroTasto(*txt_cerca_, FiltraTastoDescrittivo);
  auto* cmdCerca2 = forms::newButton(this, "cmdCerca2", "Trova...");
  cmdCercaSucc_ = forms::newButton(this, "cmdCercaSucc", "Trova Succ.");
  for (QWidget* w : std::initializer_list<QWidget*>{Label34_, txt_cerca_, cmdCerca2, cmdCercaSucc_})
    ricerca->addWidget(w);
  layout->addLayout(ricerca);

  auto* comandi = new QHBoxLayout;
  auto* cmd_Nuovo = forms::newButton(this, "cmd_Nuovo", "Nuovo Giustificativo");
  auto* Cmd_Modifica = forms::newButton(this, "Cmd_Modifica", "Modifica Giustificativo");
  auto* Cmd_Cancella = forms::newButton(this, "Cmd_Cancella", "Elimina Giustificativo");
  auto* cmdAiuto = forms::newButton(this, "cmdAiuto", "?");
  auto* cmdEsci2 = forms::newButton(this, "cmdEsci2", "OK");
  // The office-check download, the export and their two views are created hidden, and the
  // register opens without them.
  auto* cmdScaricaAmmissibili = forms::newButton(this, "cmdScaricaAmmissibili", "Esiti Controlli in uffico");
  auto* cmdEsportaXLS = forms::newButton(this, "cmdEsportaXLS", "Esporta NON amm. su XLS");
  for (QWidget* w : std::initializer_list<QWidget*>{cmd_Nuovo, Cmd_Modifica, Cmd_Cancella, cmdScaricaAmmissibili,
                                                    cmdEsportaXLS, cmdAiuto, cmdEsci2})
    comandi->addWidget(w);
  layout->addLayout(comandi);
  for (QWidget* w : std::initializer_list<QWidget*>{cmdScaricaAmmissibili, cmdEsportaXLS, optNONammessiPratica_,
                                                    optNONammessiTutti_, Label4})
    w->hide();
  // The waiting panel of the office-check download: its caption, the transfer's state and
  // the progress bar.
  PanAttesa_ = forms::newControl<QFrame>(this, "PanAttesa");
  PanAttesa_->setFrameShape(QFrame::Panel);
  auto* attesa = new QVBoxLayout(PanAttesa_);
  attesa->addWidget(forms::newLabel(PanAttesa_, "lblAttesa", "Aggiornamento Base Dati in corso, attendere prego ..."));
  LblInf2_ = forms::newLabel(PanAttesa_, "LblInf2");
  PrgBar_ = forms::newControl<QProgressBar>(PanAttesa_, "PrgBar");
  // A range of 0..1 at value 0 shows an empty bar until mostraAvanzamento sets the transfer's real
  // maximum.
  PrgBar_->setRange(0, 1);
  PrgBar_->setValue(0);
  attesa->addWidget(LblInf2_);
  attesa->addWidget(PrgBar_);
  PanAttesa_->hide();
  layout->addWidget(PanAttesa_);

  ensurePolished();  // the opening size from the controls as the style draws them
  const QScreen* schermo = screen();
  // Without a screen, 1024 x 768 bounds the size.
  const QSize spazio = schermo != nullptr ? schermo->availableGeometry().size() : QSize(1024, 768);
  // The size hint is widened to at least 980, then capped by the free screen, then raised to the
  // layout's minimum. For example, a 900x600 hint becomes 980x600, stays within a 1024x740 screen,
  // and is never smaller than minimumSizeHint even on a smaller screen.
  resize(sizeHint().expandedTo({kLarghezzaIniziale, 0}).boundedTo(spazio).expandedTo(minimumSizeHint()));

  connect(cmdScaricaAmmissibili, &QPushButton::clicked, this, [this] { scaricaAmmissibili(); });
  connect(cmdEsportaXLS, &QPushButton::clicked, this, [this] { esportaXLS(); });
  // Any change of type rereads the grid. This is why every programmatic clear or refill of this
  // combo is done under a QSignalBlocker.
  connect(cmb_fattura_, &QComboBox::currentIndexChanged, this, [this] { CaricaGrigliaGiustificativi(); });
  connect(cmbPartner_, &QComboBox::currentIndexChanged, this, [this] { cliccaPartner(); });
  // The CIF views keep the type filter (true). The two non-admitted views below pass false,
  // because there the type is ignored, as Label4 says.
  connect(optTutti_, &QRadioButton::clicked, this, [this] { cliccaVista(true); });
  connect(optCIF_, &QRadioButton::clicked, this, [this] { cliccaVista(true); });
  connect(optNonCIF_, &QRadioButton::clicked, this, [this] { cliccaVista(true); });
  connect(optNONammessiPratica_, &QRadioButton::clicked, this, [this] { cliccaVista(false); });
  connect(optNONammessiTutti_, &QRadioButton::clicked, this, [this] { cliccaVista(false); });
  // Enter searches only when the box holds more than blanks. The Trova button always calls trova,
  // which warns on empty text.
  connect(txt_cerca_, &QLineEdit::returnPressed, this, [this] {
    if (!text::trimBlanks(forms::fromQt(txt_cerca_->text())).empty()) trova();
  });
  connect(cmdCerca2, &QPushButton::clicked, this, [this] { trova(); });
  connect(cmdCercaSucc_, &QPushButton::clicked, this, [this] { trovaSuccessivo(); });
  connect(cmd_Nuovo, &QPushButton::clicked, this, [this] { nuovo(); });
  connect(Cmd_Modifica, &QPushButton::clicked, this, [this] { modifica(); });
  connect(Cmd_Cancella, &QPushButton::clicked, this, [this] { cancella(); });
  connect(cmdAiuto, &QPushButton::clicked, this, [] { MostraAiuto(kArgomentoAiuto); });
  // While the outcomes' download waits, the exit gives the request up: the download ends
  // as a failed one, and the window stays for its end.
  connect(cmdEsci2, &QPushButton::clicked, this, [this] {
    if (Inet_ && AnnullaRichiestaInCorso(*Inet_)) return;
    unload();
  });
}

// Resets everything for a fresh load. setChecked does not emit clicked, so checking optTutti_
// rereads nothing. The type combo is left empty here and filled on the first activation.
void CercaDaMain::onLoad() {
  primaAttivazione_ = true;
  canale_ = {};
  {
    const QSignalBlocker blocco(cmb_fattura_);
    cmb_fattura_->clear();
  }
  optTutti_->setChecked(true);
  criteri_ = {};
  righe_.clear();
  modello_->ricarica();
  CaricaComboPartner();
}

// The blocker keeps cliccaPartner from running while the entries for the current dossier are
// added. The first entry ends up current.
void CercaDaMain::CaricaComboPartner() {
  const QSignalBlocker blocco(cmbPartner_);
  cmbPartner_->clear();
  for (const std::string& voce : VociPartner(*c_, stato().gNumPratica)) cmbPartner_->addItem(forms::toQt(voce));
  cmbPartner_->setCurrentIndex(0);
}

// The first activation fills the type combo and picks TipoIniziale's 1-based type. For example,
// type 3 with five entries gives index 2, while 0 or 7 falls back to index 0; selezionaTipo then
// loads the grid.
void CercaDaMain::onActivate() {
  bool appenaCaricata = false;
  if (primaAttivazione_) {
    primaAttivazione_ = false;
    {
      const QSignalBlocker blocco(cmb_fattura_);
      cmb_fattura_->clear();
      for (const std::string& voce : VociTipoGiustificativo(*c_)) cmb_fattura_->addItem(forms::toQt(voce));
    }
    const int tipo = TipoIniziale(*c_, stato().gGrupOpe, stato().gOperatore);
    const int indice = tipo >= 1 && tipo <= cmb_fattura_->count() ? tipo - 1 : 0;
    if (cmb_fattura_->count() > 0) selezionaTipo(indice);
    appenaCaricata = true;
  }
  // A return from the editor flagged "FATTURE": the type the editor saved is reselected, which
  // rereads the list when the entry is found. The row is then positioned, and esito is cleared so
  // the next activation does not repeat this. This path returns before the focus is set.
  if (canale_.esito == "FATTURE") {
    const int indice = cmb_fattura_->findText(forms::toQt(canale_.tipoGiustifSalvato));
    if (indice >= 0) selezionaTipo(indice);
    posizionaSu(progrGiustificativoCorrente());
    canale_.esito.clear();
    return;
  }
  // A return from the editor without a save, or any other activation: the list as the
  // database has it now, with its filter.
  if (!appenaCaricata && cmb_fattura_->count() > 0 && CodiceTipoDellaVoce(forms::fromQt(cmb_fattura_->currentText())) != 0)
    mostraRighe(criteri_);
  posizionaSu(progrGiustificativoCorrente());
  cmb_fattura_->setFocus();
}

// While a download runs, closing is refused and the pending request is given up. scaricoInCorso_
// is released only when scaricaAmmissibili returns.
void CercaDaMain::onUnload(bool& cancel) {
  if (scaricoInCorso_) {
    if (Inet_) AnnullaRichiestaInCorso(*Inet_);
    cancel = true;
    return;
  }
  // Closing a list never read (no document type to show) is the developer's note.
  if (!listaLetta_)
    MsgDebug("Da gestire, ora la griglia andrebbe caricata con i giustificativi (NON-AMMESSI) "
             "appena scaricati");
  // Reset so that the next load starts with no list read.
  listaLetta_ = false;
  righe_.clear();
  modello_->ricarica();
}

// Setting the index the combo already has emits no change signal, so the grid is reread directly
// in that case.
void CercaDaMain::selezionaTipo(int indice) {
  if (cmb_fattura_->currentIndex() == indice)
    CaricaGrigliaGiustificativi();
  else
    cmb_fattura_->setCurrentIndex(indice);  // its change reloads the grid
}

// Starts from a fresh CriteriRegistro, so a search column, search text or partner held in criteri_
// is not carried over. When optTutti_ is checked, vista keeps its default.
CriteriRegistro CercaDaMain::criteriVista() const {
  CriteriRegistro criteri;
  if (optCIF_->isChecked())
    criteri.vista = VistaRegistro::SoloCIF;
  else if (optNonCIF_->isChecked())
    criteri.vista = VistaRegistro::SoloNonCIF;
  else if (optNONammessiPratica_->isChecked())
    criteri.vista = VistaRegistro::NonAmmessiPratica;
  else if (optNONammessiTutti_->isChecked())
    criteri.vista = VistaRegistro::NonAmmessiTutti;
  criteri.grupOpe = stato().gGrupOpe;
  criteri.operatore = stato().gOperatore;
  criteri.tipo = CodiceTipoDellaVoce(forms::fromQt(cmb_fattura_->currentText()));
  criteri.numPratica = stato().gNumPratica;
  return criteri;
}

void CercaDaMain::CaricaGrigliaGiustificativi() {
  const CriteriRegistro criteri = criteriVista();
  // Type code 0 means the entry names no type. Nothing is read, and the grid keeps its previous
  // rows.
  if (criteri.tipo == 0) return;
  mostraRighe(criteri);
  aggiornaVisibilita();
}

// Reads the register with the given criteria and shows the result.
void CercaDaMain::mostraRighe(const CriteriRegistro& criteri) { mostraRighe(criteri, LeggiRegistro(*c_, criteri)); }

// Stores the criteria as the current filter, which activation, partner, search and delete reuse.
// The current index is then cleared, so rigaCorrente() returns -1 until a row is positioned.
// Visibility is not updated here.
void CercaDaMain::mostraRighe(const CriteriRegistro& criteri, std::vector<RigaRegistro> righe) {
  criteri_ = criteri;
  righe_ = std::move(righe);
  listaLetta_ = true;
  modello_->ricarica();
  forms::fitColumns(grdGiustif_);
  grdGiustif_->setCurrentIndex({});
}

// An empty list hides the grid, shows the notice and disables the search box and its label. Only
// CaricaGrigliaGiustificativi and cancella call this.
void CercaDaMain::aggiornaVisibilita() {
  const bool vuota = righe_.empty();
  Label34_->setEnabled(!vuota);
  txt_cerca_->setEnabled(!vuota);
  grdGiustif_->setVisible(!vuota);
  lblNessunGiust_->setVisible(vuota);
}

int CercaDaMain::rigaCorrente() const {
  const QModelIndex indice = grdGiustif_->currentIndex();
  return indice.isValid() ? indice.row() : -1;
}

// Any out-of-range row, including -1, clears the current index.
void CercaDaMain::selezionaRiga(int riga) {
  if (riga < 0 || riga >= static_cast<int>(righe_.size()))
    grdGiustif_->setCurrentIndex({});
  else
    grdGiustif_->setCurrentIndex(modello_->index(riga, 4));
}

// Selects the first row with that progressive number, or clears the selection when none has it.
void CercaDaMain::posizionaSu(const std::string& progr) {
  for (std::size_t i = 0; i < righe_.size(); ++i)
    if (righe_[i].progrGiustificativo() == progr) return selezionaRiga(static_cast<int>(i));
  selezionaRiga(-1);
}

// Matches on all four key parts, not only the progressive number.
void CercaDaMain::posizionaSuChiave(const ChiaveDocumento& chiave) {
  for (std::size_t i = 0; i < righe_.size(); ++i) {
    const RigaRegistro& r = righe_[i];
    if (chiaveDi(r) == chiave)
      return selezionaRiga(static_cast<int>(i));
  }
  selezionaRiga(-1);
}

// Empty when no row is current, or when the current row's group is empty.
std::optional<ChiaveDocumento> CercaDaMain::selezione() const {
  const int riga = rigaCorrente();
  if (riga < 0) return std::nullopt;
  const RigaRegistro& r = righe_[static_cast<std::size_t>(riga)];
  if (r.grupOpe().empty()) return std::nullopt;
  return chiaveDi(r);
}

// A true argument clears the style sheet. A false one paints the type combo black, with the text
// colour forms::readableTextOn picks for black. Either way the grid is then reread for the new
// view.
void CercaDaMain::cliccaVista(bool tipoVincolato) {
  // Black in the views of documents not admitted, its entry written white on it: the
  // desktop's own text colour (black on a light desktop) vanished there.
  const QColor nero(Qt::black);
  cmb_fattura_->setStyleSheet(tipoVincolato ? QString()
                                            : QStringLiteral("QComboBox { background: %1; color: %2; }")
                                                  .arg(nero.name(), forms::readableTextOn(nero).name()));
  CaricaGrigliaGiustificativi();
}

void CercaDaMain::cliccaPartner() {
  // Does nothing when the combo holds one entry or fewer, or before any type was loaded. A
  // non-empty result is not required, and visibility is left as it was.
  if (cmbPartner_->count() <= 1 || criteri_.tipo == 0) return;
  CriteriRegistro criteri = criteri_;
  criteri.colonnaRicerca.clear();
  criteri.testoRicerca.clear();
  // Takes the current filter, drops its search, and filters by the fiscal code taken from the
  // chosen entry.
  criteri.partner = CodiceFiscaleDellaVoce(forms::fromQt(cmbPartner_->currentText()));
  mostraRighe(criteri);
}

// Searches the current view with the partner and column cleared, and CercaNelRegistro reports the
// column that matched. A hit shows the matching rows and arms "Trova Succ." with that column. A
// miss shows a message, then rereads the view without any search.
void CercaDaMain::trova() {
  const std::string testo(text::trimBlanks(forms::fromQt(txt_cerca_->text())));
  if (testo.empty()) {
    forms::MsgBox("Inserire un parametro di ricerca!", forms::Buttons::OK, forms::Icon::Exclamation, "ERRORE");
    return;
  }
  std::string trovata;
  {
    // The hourglass is scoped to end before any message box, so the normal cursor is back when the
    // user must answer.
    forms::ScopedHourglass clessidra;
    // Cleared first, so after a miss trovaSuccessivo has no column and only reports no match, even
    // if its button is still enabled.
    campoRicerca_.clear();
    CriteriRegistro criteri = criteri_;
    criteri.partner.clear();
    criteri.colonnaRicerca.clear();
    RisultatoRicerca ricerca = CercaNelRegistro(*c_, criteri, testo);
    trovata = ricerca.colonna;
    if (trovata != "NumFattura" && stato().gRigaComando == "DEBUG") forms::MsgBox("ricerca per data non disponibile");
    if (!trovata.empty()) {
      criteri.colonnaRicerca = trovata;
      criteri.testoRicerca = testo;
      mostraRighe(criteri, std::move(ricerca.righe));
    }
  }
  if (!trovata.empty()) {
    campoRicerca_ = trovata;
    cmdCercaSucc_->setEnabled(true);
    return;
  }
  forms::MsgBox("Nessun giustificativo trovato ", forms::Buttons::OK, forms::Icon::None, "Trova Giustificativo");
  CaricaGrigliaGiustificativi();
}

// Reruns the last matched column with the box's current text. ContaRighe is checked first, so zero
// matches leave the list and the filter untouched.
void CercaDaMain::trovaSuccessivo() {
  const std::string testo(text::trimBlanks(forms::fromQt(txt_cerca_->text())));
  if (testo.empty()) return;
  bool trovato = false;
  {
    forms::ScopedHourglass clessidra;
    if (!campoRicerca_.empty()) {
      CriteriRegistro criteri = criteri_;
      criteri.partner.clear();
      criteri.colonnaRicerca = campoRicerca_;
      criteri.testoRicerca = testo;
      // A search that finds nothing leaves the list as it was.
      if (ContaRighe(*c_, criteri) > 0) {
        mostraRighe(criteri);
        trovato = true;
      }
    }
  }
  if (!trovato)
    forms::MsgBox("Nessun'altra corrispondenza trovata.", forms::Buttons::OK, forms::Icon::None,
                  "Trova Giustificativo successivo");
}

// Refused once the auditor was requested or the final statement or R1 was printed. The hand-off is
// rebuilt as a new document of the shown type, and the current number is cleared so no old row is
// positioned on return.
void CercaDaMain::nuovo() {
  const StatoGlobale& s = stato();
  if (s.gRevisoreRichiesto || s.gConsuntivoStampato || s.gR1Stampato) {
    forms::MsgBox("Per la pratica " + s.gNumPratica +
                  "\r\nè già avvenuta la Richiesta del Revisore.\r\nNon è possibile inserire nuovi giustificativi e o "
                  "quote parte.");
    return;
  }
  canale_ = {};
  canale_.nuovo = true;
  canale_.tipoGiustif = forms::fromQt(cmb_fattura_->currentText());
  progrGiustificativoCorrente().clear();
  ApriEditorFatture(canale_);
}

// Checks in order: an empty list, no current row, then a row with an empty group. Each check has
// its own message.
void CercaDaMain::modifica() {
  if (righe_.empty()) {
    forms::MsgBox("Attenzione: per il tipo documento selezionato non è presente alcun giustificativo da modificare. ",
                  forms::Buttons::OK, forms::Icon::Critical, "Modifica Giustificativo");
    return;
  }
  // Rows but none current: the grid has no row to read the selection from.
  if (rigaCorrente() < 0) {
    forms::MsgBox("selezionare un record nella griglia.");
    return;
  }
  const auto scelto = selezione();
  if (!scelto) {
    forms::MsgBox("Attenzione: selezionare un giustificativo dall'elenco.", forms::Buttons::OK, forms::Icon::Critical,
                  "Modifica Giustificativo");
    return;
  }
  // Set before the warnings, so onActivate positions on this document when the editor returns.
  progrGiustificativoCorrente() = scelto->progrGiustificativo;
  const StatoGlobale& s = stato();
  // The two printed or auditor notices only warn; the editor is opened after them either way.
  if (s.gConsuntivoStampato || s.gR1Stampato)
    forms::MsgBox(
        "Per la pratica è già avvenuta la stampa dei dati di consuntivo.\r\nNon è possibile apportare modifiche al "
        "giustificativo selezionato.");
  else if (s.gRevisoreRichiesto)
    forms::MsgBox(
        "Per la pratica è già avvenuta la richiesta del Revisore.\r\nSarà possibile unicamente inserire/modificare la "
        "data di quietanza.");
  canale_ = {};
  canale_.nuovo = false;
  canale_.progrGiustificativo = scelto->progrGiustificativo;
  canale_.grupOpe = scelto->grupOpe;
  canale_.operatore = scelto->operatore;
  canale_.annualitaCif = scelto->annualitaCif;
  canale_.tipoGiustif = forms::fromQt(cmb_fattura_->currentText());
  ApriEditorFatture(canale_);
}

// The refusal check, then the confirmation, then the neighbour is computed from the keys of the
// list as shown, before the delete changes the database. The list is then reread and positioned on
// that neighbour.
void CercaDaMain::cancella() {
  if (righe_.empty()) {
    forms::MsgBox(kListaVuotaCancella, forms::Buttons::OK, forms::Icon::Critical, kTitoloCancella);
    return;
  }
  const auto scelto = selezione();
  if (!scelto) {
    forms::MsgBox(kNessunaSelezioneCancella, forms::Buttons::OK, forms::Icon::Critical, kTitoloCancella);
    return;
  }
  if (auto rifiuto = MotivoRifiuto(*c_, *scelto)) {
    forms::MsgBox(rifiuto->testo, forms::Buttons::OK, forms::Icon::Critical, rifiuto->titolo);
    return;
  }
  if (forms::MsgBox(kConfermaCancella, forms::Buttons::YesNo, forms::Icon::None, "Giustificativi") != forms::Answer::Yes)
    return;
  std::vector<ChiaveDocumento> chiavi;
  chiavi.reserve(righe_.size());
  for (const RigaRegistro& r : righe_) chiavi.push_back(chiaveDi(r));
  // selezione() returned a value, so a row is current and rigaCorrente() is not negative here.
  const auto vicino = VicinoDopoEliminazione(chiavi, static_cast<std::size_t>(rigaCorrente()));
  const Eliminazione esito = EliminaDocumento(*c_, *scelto);
  // Any outcome other than Eliminato shows its message. Only Rifiutato stops here; the other
  // outcomes still reread the list.
  if (esito.esito != EsitoEliminazione::Eliminato)
    forms::MsgBox(esito.rifiuto.testo, forms::Buttons::OK, forms::Icon::Critical, esito.rifiuto.titolo);
  if (esito.esito == EsitoEliminazione::Rifiutato) return;
  mostraRighe(criteri_);
  if (vicino) posizionaSuChiave(*vicino);
  aggiornaVisibilita();
}

namespace {

constexpr const char* kOperazioneNonUltimata =
    "Lo scarico dei dati dei Giustificativi Verificati in Ufficio non è andato a buon fine\r\nE' possibile "
    "tentare nuovamente lo scarico, se l'anomalia dovesse ripetersi, contattare l'assitenza tecnica riportando "
    "questo messaggio.";

void operazioneNonUltimata() {
  forms::MsgBox(kOperazioneNonUltimata, forms::Buttons::OK, forms::Icon::Information, "Operazione non ultimata");
}

// After a refused or failed download the daily connection is given back in its normal
// mode, so the other workstations and the rest of the program find it open.
void ripristinaConnessione() {
  // Closes the connection if it is open and reconnects in "ADO" mode. Any exception is shown and
  // not thrown, so callers running in a catch block go on.
  try {
    db::Connection& c = connessione();
    if (c.isOpen()) c.close();
    ConnettiDB("ADO");
  } catch (...) {
    MostraErrore(erroreCorrente());
  }
}

}  // namespace

template <typename Passo>
void CercaDaMain::suConnessioneDelProgramma(Passo passo) {
  // The register follows the program's connection when the step replaces it.
  const bool suConnessioneCondivisa = c_ == &connessione();
  passo();
  if (suConnessioneCondivisa) c_ = &connessione();
}

void CercaDaMain::restituisciConnessione() {
  suConnessioneDelProgramma([] { ripristinaConnessione(); });
}

// True only when the exclusive reopen succeeded and this workstation's role is "SERVER". Otherwise
// the connection is given back, even after a successful reopen, and the reason is shown.
bool CercaDaMain::accessoEsclusivo() {
  bool riaperta = false;
  suConnessioneDelProgramma([&riaperta] { riaperta = RiapriConnessioneEsclusiva(); });
  if (riaperta && stato().gRuoloPostazione == "SERVER") return true;
  restituisciConnessione();
  forms::MsgBox(
      "L'aggiornamento dei dati puo' essere eseguito solo dalla postazione 'SERVER' in accesso esclusivo alla base "
      "dati.\r\nVerificare che nessun altro utente sia connesso al DB.",
      forms::Buttons::OK, forms::Icon::Information, "Modalità accesso ai dati non compatibile.");
  return false;
}

void CercaDaMain::scaricaAmmissibili() {
  // A second click while a download runs returns at once. The same flag makes onUnload refuse to
  // close.
  const UnaAllaVolta turno(scaricoInCorso_);
  if (!turno.presa()) return;
  try {
    // The register shows the dossier's non-admissible documents before any guard, as if the
    // user had chosen that view; a failure of that reload ends the command like any other.
    optNONammessiPratica_->setChecked(true);
    cliccaVista(false);
    if (stato().gR1Stampato) {
      forms::MsgBox(
          "Per la pratica selezionata è stata effettuata la stampa del modello R1.\r\nNon è possibile procedere "
          "allo scarico di questi dati.",
          forms::Buttons::OK, forms::Icon::Information, "Funzonalità non disponibile.");
      return;
    }
    if (!accessoEsclusivo()) return;
    scaricaInEsclusiva();
  } catch (...) {
    (void)erroreCorrente();
    restituisciConnessione();
    operazioneNonUltimata();
  }
}

// Runs on the connection held exclusively; every way out of it, the declined confirmation
// and the outcome without a sample included, gives the connection back in its normal
// mode, so that the other workstations can connect again. A failure is left to the caller,
// which gives it back too.
void CercaDaMain::scaricaInEsclusiva() {
  if (forms::MsgBox("Confermando l'operazione verrà effettuato lo scarico della Ammissibilità dei giustficativi "
                    "oggetto di controlli in ufficio.\r\nProcedere?",
                    forms::Buttons::YesNo, forms::Icon::None, "Conferma scarico Dati") != forms::Answer::Yes) {
    restituisciConnessione();
    return;
  }
  // The outcome is either one of the reports constants tested below or a text shown to the user as
  // the count of changed documents.
  const std::string esito = AcquisisciGiustificativiNonAmissibili();
  if (esito == reports::EsitoNessunCampione) {
    restituisciConnessione();
    forms::MsgBox("Nessuna verifca in ufficio risulta effettuata e registrata. \r\nRipetere lo scarico in seguito.",
                  forms::Buttons::OK, forms::Icon::Information, "Verifiche in Ufficio non presenti");
  } else if (esito == reports::EsitoAcquisizioneFallita || esito == reports::EsitoScaricoFallito ||
             esito == reports::EsitoCaricamentoFallito) {
    restituisciConnessione();
    operazioneNonUltimata();
  } else {
    forms::MsgBox(esito + "\r\n(Il valore indicato rappresenta il numero di giustificativi variati)");
    // The grid is reread while the connection is still held exclusively, and only then is the
    // connection given back.
    CaricaGrigliaGiustificativi();
    restituisciConnessione();
  }
}

std::string CercaDaMain::AcquisisciGiustificativiNonAmissibili() {
  // The transfer control and its TrasferimentoRegistro are created on first use and kept for later
  // downloads. Their callbacks write the state label and the progress bar, and state changes are
  // forwarded to the transfer.
  if (!Inet_) {
    Inet_ = NuovoControlloTrasferimento();
    trasferimento_ = std::make_unique<TrasferimentoRegistro>(*Inet_);
    trasferimento_->mostraStato = [this](const std::string& testo) { LblInf2_->setText(forms::toQt(testo)); };
    trasferimento_->mostraAvanzamento = [this](int valore, int massimo) {
      PrgBar_->setMaximum(massimo);
      PrgBar_->setValue(valore);
    };
    Inet_->setStateChanged([this](int stato) { trasferimento_->CambioStato(stato); });
  }
  reports::FinestraEsiti finestra{*Inet_, trasferimento_->stato(),
                                  [this](bool visibile) { PanAttesa_->setVisible(visibile); },
                                  [this](int valore) { PrgBar_->setValue(valore); }};
  // c_ is bound to a local reference, so the callbacks use the connection current at the start,
  // even if c_ is repointed later.
  db::Connection& c = *c_;
  const std::string esito = reports::AcquisisciEsitiControlli(
      c, finestra, stato().gNumPratica, [&c](const CampiRecord& campi) { return LeggiDatiGiustificativo(c, campi); },
      [&c] { return CalcolaProssimoProgressivo(c); });
  // Schedules a repaint of the window once the download returns.
  update();
  return esito;
}

void CercaDaMain::esportaXLS() {
  namespace fs = std::filesystem;
  // Runs only while one of the two non-admitted views is checked; the chosen one sets the export's
  // scope.
  const bool pratica = optNONammessiPratica_->isChecked();
  if (!pratica && !optNONammessiTutti_->isChecked()) {
    forms::MsgBox("Selezionare una delle due opzioni relative ai NON-ammissibili");
    return;
  }
  if (forms::MsgBox("Confermando l'operazione verrà effettuata l'esportazione su file .XLS dell'elenco delle quote "
                    "parte collegate ai giustificativi estratti.\r\nProcedere?",
                    forms::Buttons::YesNo, forms::Icon::None, "Conferma estrazione su file XLS") != forms::Answer::Yes)
    return;
  const StatoGlobale& s = stato();
  // The header row comes from the template shipped with the report templates.
  const fs::path modello = reports::FileModelloEsportazione();
  std::error_code ec;
  // The error_code form does not throw: a failed check counts as a missing template.
  if (!fs::is_regular_file(modello, ec)) {
    const std::string cartellaModello = modello.parent_path().string() + "/";
    forms::MsgBox("Il file '" + modello.filename().string() +
                  "' necessario per effettuare l'esportazione dei dati non è presente nella cartella " +
                  cartellaModello +
                  "\r\nNon è possibile precedere alla esportazione dei dati.\r\nRecuperare il file (presente nella "
                  "patch di aggiornamento) ed inserirlo nella cartella " +
                  cartellaModello + "\r\nquindi rieseguire l'operazione");
    return;
  }
  const auto ambito = pratica ? reports::AmbitoEsportazione::Pratica : reports::AmbitoEsportazione::Tutti;
  // The file name comes from the scope, the dossier and a fresh timestamp. It is placed in the
  // program folder.
  const std::string nome = reports::NomeFileEsportazione(ambito, s.gNumPratica, CreaMarcaTemporale());
  const fs::path percorso = fs::path(s.gCartellaProgramma) / nome;
  // A failed existence check counts as no file, so no overwrite question is asked.
  if (fs::exists(percorso, ec) &&
      forms::MsgBox("E' stata rilevata la presenza di una precedente elaborazione.\r\nConfermando l'elaborazione il "
                    "precedente file " +
                        nome + " verrà sovrascritto. Procedere?",
                    forms::Buttons::YesNo, forms::Icon::None, "Conferma esportazione?") != forms::Answer::Yes)
    return;
  // Under "DEBUG" the developer may write again after a failure ("Resume": OK) or give up.
  for (;;) {
    try {
      // Scoped inside the try, so the hourglass is released before the error message appears.
      forms::ScopedHourglass clessidra;
      const auto intestazione = reports::LeggiIntestazioneEsportazione(modello);
      const auto righe = reports::RigheNonAmmesse(*c_, ambito, s.gNumPratica);
      // The workbook replaces an earlier one in one step, so a failure leaves no file half-written.
      reports::ScriviEsportazione(percorso, intestazione, righe);
      break;
    } catch (...) {
      const ErroreIntercettato errore = erroreCorrente();
      forms::MsgBox("Si è verificato il seguente errore \r\n" + std::to_string(errore.numero) + " - " +
                    errore.descrizione +
                    "\r\nNon è stato possibile creare il file .xls E' possibile riprovare, se il problema "
                    "persiste, \r\ncontattare l'assistenza tecnica riportando questo messaggio");
      // When RiprendiInDebug returns true, the loop writes again. Otherwise the export ends
      // without the success message.
      if (!RiprendiInDebug("Resume")) return;
    }
  }
  forms::MsgBox("All'interno della cartella \r\n" + s.gCartellaProgramma + "\r\nè stato creato il file \r\n" + nome +
                    "\r\ncontenente le quote parte collegate ai giustificativi NON-ammissibili presenti nella griglia.",
                forms::Buttons::OK, forms::Icon::Information, "Elaborazione conclusa");
  // Opens the new workbook with the program the shell associates with it.
  forms::runTime().shellOpen(percorso.string());
}

// The window lives on the stack, on the program's current connection, only for the length of its
// modal run.
void MostraCercaDaMain() {
  CercaDaMain finestra(connessione());
  forms::runTime().showModal(finestra);
}

}  // namespace vordan::documents
