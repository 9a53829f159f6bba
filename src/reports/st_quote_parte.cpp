// The print window of the draft statements: its controls, its preview on a read-only model,
// and the handlers that hand the window's choices to the print (stampa_quote_parte) and to
// the income-statement summary (riepilogo_conto_economico).
#include "reports/st_quote_parte.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>
#include <vector>

#include "core/aiuto.h"
#include "core/connessioni.h"
#include "core/errore_intercettato.h"
#include "core/stato_globale.h"
#include "core/una_alla_volta.h"
#include "platform/db/connection.h"
#include "platform/db/iso_date.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"
#include "reports/riepilogo_conto_economico.h"

namespace vordan::reports {

namespace {

// The help topic, used both by FormConAiuto and by the "?" button.
constexpr long AiutoStQuoteParte = 30800;
// The combo's first entry; cmbCorsi_Click maps index 0, like no selection, to TutteLeAttivita.
constexpr const char* VoceTutte = "Tutte le attività";

// The text of a preview cell: dates and euro amounts with the column's mask.
QString testoCella(const Variant& valore, const std::string& formato) {
  // Null and empty values show as a blank cell, whatever the mask.
  if (valore.isNull() || valore.isEmpty()) return {};
  if (formato == "dd/mm/yy") {
    // ISO date text is parsed before formatting; text that does not parse, or a value that is not
    // text, goes to Format as it is.
    if (valore.isString())
      if (const auto data = db::fromIsoText(valore.asString()))
        return forms::toQt(text::Format(*data, formato));
    return forms::toQt(text::Format(valore, formato));
  }
  // Any other mask applies only to non-text values, formatted as numbers. Text is shown unchanged
  // even under a mask, and non-text values without a mask go through CStr.
  if (!formato.empty() && !valore.isString())
    return forms::toQt(text::Format(valore.number(), formato));
  if (valore.isString()) return forms::toQt(valore.asString());
  return forms::toQt(text::CStr(valore));
}

// An unexpected failure of the window's work: the user learns what went wrong, the window
// stays usable.
void mostraErrore() {
  MostraErrore(erroreCorrente(), TitoloStampaQuoteParte);
}

// The working dossier, as the income-statement summary reads it.
DossierRiepilogo dossierDiLavoro() {
  // Read from the global state at each call, so the summary sees the dossier that is current when
  // the button is clicked.
  const StatoGlobale& s = stato();
  return {s.gNumPratica, s.gCodDiret, s.gAnnGest, s.gGruppoVociSpesa};
}

}  // namespace

// The preview grid's rows, read once per choice; the grid never writes.
class ModelloAnteprima final : public QAbstractTableModel {
 public:
  explicit ModelloAnteprima(QObject* genitore) : QAbstractTableModel(genitore) {}

  // The reset tells the view to drop every old row and index at once, which a wholesale
  // replacement needs.
  void imposta(std::vector<std::vector<Variant>> righe) {
    beginResetModel();
    righe_ = std::move(righe);
    endResetModel();
  }
  int rowCount(const QModelIndex& genitore = {}) const override {
    // A valid parent has no children, which keeps the model a flat table.
    return genitore.isValid() ? 0 : static_cast<int>(righe_.size());
  }
  int columnCount(const QModelIndex& genitore = {}) const override {
    return genitore.isValid() ? 0 : static_cast<int>(ColonneAnteprima().size());
  }
  QVariant data(const QModelIndex& indice, int ruolo) const override {
    if (!indice.isValid()) return {};
    const auto& colonna = ColonneAnteprima()[static_cast<std::size_t>(indice.column())];
    // Every row must hold at least as many values as ColonneAnteprima has columns, since the cell
    // is indexed without a check.
    const Variant& valore =
        righe_[static_cast<std::size_t>(indice.row())][static_cast<std::size_t>(indice.column())];
    if (ruolo == Qt::DisplayRole) return testoCella(valore, colonna.formato);
    // Only amount columns, masked "###,##0.00", are right-aligned.
    if (ruolo == Qt::TextAlignmentRole && std::string(colonna.formato) == "###,##0.00")
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo) const override {
    if (ruolo != Qt::DisplayRole) return {};
    // Row headers number the rows from 1.
    if (orientamento == Qt::Vertical) return sezione + 1;
    return forms::toQt(ColonneAnteprima()[static_cast<std::size_t>(sezione)].titolo);
  }
  Qt::ItemFlags flags(const QModelIndex& indice) const override {
    // Cells can be selected but not edited; invalid indexes get no flags.
    return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

 private:
  std::vector<std::vector<Variant>> righe_;
};

// The combo and the waiting frame start hidden. onActivate fills and shows the combo on first
// activation, and mostraAttesa toggles the frame.
StQuoteParte::StQuoteParte(db::Connection& base, QWidget* genitore)
    : FormConAiuto("StQuoteParte", AiutoStQuoteParte, genitore), base_(base) {
  using namespace forms;
  setWindowTitle(toQt("Stampa Quote Parte"));
  auto* layout = new QVBoxLayout(this);

  auto* frame6 = newGroupBox(this, "Frame6", " Criteri Selezionati ");
  auto* criteri = new QHBoxLayout(frame6);
  // Adds a caption and a bold value label to the criteria row and returns the value label, which
  // onActivate fills from the global state.
  const auto valore = [&](const char* etichetta, const char* testoEtichetta, const char* nome) {
    criteri->addWidget(newLabel(frame6, etichetta, testoEtichetta));
    auto* l = newLabel(frame6, nome);
    l->setStyleSheet(QStringLiteral("font-weight: bold"));
    criteri->addWidget(l);
    criteri->addSpacing(16);
    return l;
  };
  lblDirettiva_ = valore("Label17", "Dirett.", "lblDirettiva");
  lblNumPratica_ = valore("Label1", "N. pratica", "lblNumPratica");
  lblNumDetermina_ = valore("Label4", "N. determina", "lblNumDetermina");
  lblDataDetermina_ = valore("Label6", "del", "lblDataDetermina");
  lblAnnoFormativo_ = valore("Label26", "Anno Form.", "lblAnnoFormativo");
  criteri->addStretch();
  layout->addWidget(frame6);

  auto* scelte = new QGridLayout;
  scelte->addWidget(newLabel(this, "Label3", "Attività formativa"), 0, 0);
  cmbCorsi_ = newComboBox(this, "cmbCorsi");
  cmbCorsi_->setMinimumWidth(420);
  cmbCorsi_->setVisible(false);
  scelte->addWidget(cmbCorsi_, 0, 1, 1, 2);
  scelte->addWidget(newLabel(this, "Label2", "Stampa BOZZA :"), 1, 0);
  optTutti_ = newOption(this, "optTutti", "tutte le quote parte dichiarate");
  optQuietanzati_ = newOption(this, "optQuietanzati",
                              "solo le quote parte relative a giustificativi quietanzati");
  scelte->addWidget(optTutti_, 1, 1);
  scelte->addWidget(optQuietanzati_, 1, 2);
  scelte->setColumnStretch(3, 1);
  layout->addLayout(scelte);

  auto* frame1 = newGroupBox(this, "Frame1", " Anteprima delle Quote Parte che verranno stampate ");
  auto* anteprima = new QVBoxLayout(frame1);
  griglia_ = newControl<QTableView>(frame1, "DBGridDataAnteprima");
  modello_ = new ModelloAnteprima(griglia_);
  griglia_->setModel(modello_);
  griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  griglia_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Rows are as tall as one text line plus 4 pixels.
  griglia_->verticalHeader()->setDefaultSectionSize(griglia_->fontMetrics().height() + 4);
  griglia_->setMinimumSize(900, 300);
  // Columns as wide as their caption and their first rows: a dossier may hold thousands.
  griglia_->horizontalHeader()->setResizeContentsPrecision(50);
  anteprima->addWidget(griglia_);
  lblNessunGiust_ = newLabel(frame1, "lblNessunGiust", "Nessuna Quota Parte trovata.");
  lblNessunGiust_->setAlignment(Qt::AlignCenter);
  lblNessunGiust_->setVisible(false);
  anteprima->addWidget(lblNessunGiust_);
  layout->addWidget(frame1, 1);

  fraAttesa_ = newGroupBox(this, "Fra_Attesa");
  auto* attesa = new QVBoxLayout(fraAttesa_);
  for (const auto& [nome, testo] :
       {std::pair{"Lbl_Info", "Stampa in corso....."}, std::pair{"Label8", "Attendere Prego"},
        std::pair{"Label9", "L'operazione può richiedere alcuni minuti"}}) {
    auto* l = newLabel(fraAttesa_, nome, testo);
    l->setAlignment(Qt::AlignCenter);
    attesa->addWidget(l);
  }
  fraAttesa_->setVisible(false);
  layout->addWidget(fraAttesa_);

  auto* pulsanti = new QHBoxLayout;
  cmdConfer_ = newButton(this, "cmdConfer", "&Stampa Bozza");
  cmdContoEconomico_ = newButton(this, "CmdContoEconomico", "Conto Economico");
  auto* cmdImpostaStampante = newButton(this, "cmdImpostaStampante", "Impostazioni");
  auto* cmdAiuto = newButton(this, "cmdAiuto", "?");
  auto* cmdAnnul = newButton(this, "cmdAnnul", "&Annulla/Esci");
  pulsanti->addWidget(cmdConfer_);
  pulsanti->addWidget(cmdContoEconomico_);
  pulsanti->addStretch();
  pulsanti->addWidget(cmdImpostaStampante);
  pulsanti->addWidget(cmdAiuto);
  pulsanti->addWidget(cmdAnnul);
  layout->addLayout(pulsanti);

  // activated fires only on a user choice, so the setCurrentIndex calls in onActivate and
  // opzione_Click do not run cmbCorsi_Click.
  connect(cmbCorsi_, qOverload<int>(&QComboBox::activated), this,
          [this](int) { cmbCorsi_Click(); });
  connect(optTutti_, &QRadioButton::clicked, this, [this] { opzione_Click(true); });
  connect(optQuietanzati_, &QRadioButton::clicked, this, [this] { opzione_Click(false); });
  connect(cmdConfer_, &QPushButton::clicked, this, [this] { cmdConfer_Click(); });
  connect(cmdContoEconomico_, &QPushButton::clicked, this, [this] { CmdContoEconomico_Click(); });
  connect(cmdImpostaStampante, &QPushButton::clicked, this, [this] { cmdImpostaStampante_Click(); });
  connect(cmdAiuto, &QPushButton::clicked, this, [] { MostraAiuto(AiutoStQuoteParte); });
  // Annulla/Esci unloads the window, which goes through onUnload and its guard.
  connect(cmdAnnul, &QPushButton::clicked, this, [this] { unload(); });
}

StQuoteParte::~StQuoteParte() = default;

CriteriStampaQuote StQuoteParte::criteri() const {
  // Neither option is checked at first, so until a click this passes false, the same as the
  // paid-only option.
  return CriteriDellaPraticaDiLavoro(corsoScelto_, optTutti_->isChecked());
}

void StQuoteParte::onLoad() {
  // Each load resets the choice and re-arms the first-activation fill; the summary button's
  // visibility is decided once per load.
  mostraAttesa(false);
  corsoScelto_.clear();
  primaAttivazione_ = true;
  cmdContoEconomico_->setVisible(ContoEconomicoAbilitato(base_, dossierDiLavoro()));
}

void StQuoteParte::onActivate() {
  // The labels and the combo are filled only on the first activation after a load, so returning
  // from a dialog keeps the user's choice.
  if (primaAttivazione_) {
    primaAttivazione_ = false;
    const StatoGlobale& s = stato();
    lblAnnoFormativo_->setText(forms::toQt(s.gAnnoFormativo));
    lblDirettiva_->setText(QString::number(s.gCodDiret));
    lblNumPratica_->setText(forms::toQt(s.gNumPratica));
    lblNumDetermina_->setText(forms::toQt(s.gNumDetermina));
    lblDataDetermina_->setText(forms::toQt(s.gDataDetermina));
    cmbCorsi_->clear();
    cmbCorsi_->addItem(forms::toQt(VoceTutte));
    for (const std::string& voce : ElencoAttivita(base_, criteri()))
      cmbCorsi_->addItem(forms::toQt(voce));
    // No entry is selected, so corsoScelto_ stays empty until the user picks an activity or an
    // option.
    cmbCorsi_->setCurrentIndex(-1);
    cmbCorsi_->setVisible(true);
    cmbCorsi_->setFocus();
    // Until a choice is made, the preview shows what a print started now would take: the
    // dossier's paid shares.
    aggiornaAnteprima();
  }
  // Every activation clears the hourglass and hides the waiting frame, so neither outlives a
  // print.
  forms::runTime().setHourglass(false);
  mostraAttesa(false);
  cmdConfer_->setFocus();
}

void StQuoteParte::onUnload(bool& cancel) {
  // The window closes once the statement under way has ended.
  if (stampaInCorso_) {
    cancel = true;
    return;
  }
  if (!allaChiusura) return;
  // The action is moved out and the member cleared before it runs, so it runs once even if
  // onUnload comes again. A moved-from std::function is not guaranteed to be empty.
  const std::function<void()> azione = std::move(allaChiusura);
  allaChiusura = nullptr;
  azione();
}

void StQuoteParte::cmbCorsi_Click() {
  const int indice = cmbCorsi_->currentIndex();
  // Index 0 (VoceTutte) and -1 (no selection) both mean every activity; other entries become a
  // selector through SelettoreAttivita.
  corsoScelto_ = indice <= 0 ? std::string(TutteLeAttivita)
                             : SelettoreAttivita(forms::fromQt(cmbCorsi_->itemText(indice)));
  aggiornaAnteprima();
}

void StQuoteParte::opzione_Click(bool tutte) {
  (tutte ? optTutti_ : optQuietanzati_)->setChecked(true);
  // An option chosen before any activity also selects the first entry, so the criteria are never
  // left without an activity.
  if (corsoScelto_.empty()) {
    cmbCorsi_->setCurrentIndex(0);
    corsoScelto_ = TutteLeAttivita;
  }
  aggiornaAnteprima();
}

void StQuoteParte::aggiornaAnteprima() {
  try {
    // The hourglass lasts only for the read and the column sizing.
    forms::ScopedHourglass clessidra;
    modello_->imposta(LeggiAnteprima(base_, criteri()));
    griglia_->resizeColumnsToContents();
  } catch (const forms::EndProgram&) {
    throw;
  } catch (...) {
    // A failed read leaves an empty preview rather than stale rows, and the error is shown; only
    // forms::EndProgram passes through.
    modello_->imposta({});
    mostraErrore();
  }
  // Visibility follows the row count after success or failure: with no rows, the grid is hidden
  // and the notice is shown.
  const bool vuota = modello_->rowCount() == 0;
  griglia_->setVisible(!vuota);
  lblNessunGiust_->setVisible(vuota);
}

void StQuoteParte::mostraAttesa(bool visibile) {
  fraAttesa_->setVisible(visibile);
  // DoEvents lets the frame paint before the long work that follows holds the event loop.
  forms::DoEvents();
}

void StQuoteParte::cmdConfer_Click() {
  // The guard takes stampaInCorso_ for the print's duration. A second click meanwhile returns at
  // once, and onUnload refuses to close.
  const UnaAllaVolta una(stampaInCorso_);
  if (!una.presa()) return;
  CriteriStampaQuote c = criteri();
  // A print before any choice takes every activity of the dossier.
  if (c.corsoScelto.empty()) c.corsoScelto = TutteLeAttivita;
  try {
    // The callback lets the print show and hide the waiting frame at its own steps.
    StampaBozza(base_, c, opzioni, [this](bool visibile) { mostraAttesa(visibile); });
  } catch (const forms::EndProgram&) {
    throw;
  } catch (...) {
    mostraErrore();
  }
  // The frame is hidden whatever the print's outcome.
  mostraAttesa(false);
}

void StQuoteParte::CmdContoEconomico_Click() {
  // Uses the same flag as the draft print, so only one of the two statements runs at a time.
  const UnaAllaVolta una(stampaInCorso_);
  if (!una.presa()) return;
  try {
    ConfermaStampaContoEconomico(base_, dossierDiLavoro(), opzioni);
  } catch (const forms::EndProgram&) {
    throw;
  } catch (...) {
    mostraErrore();
  }
}

// The printer setup: the statements and the summary printed from now on go to the printer
// and page chosen there; Cancel keeps the ones they had.
void StQuoteParte::cmdImpostaStampante_Click() {
  // A reference, so the assignment below changes the options that every later print uses.
  report::PrinterChoice& scelta = opzioni.stampante;
  forms::PrinterSetup impostazioni{scelta.name, scelta.paperSize, scelta.landscape};
  if (!forms::runTime().printerSetup(impostazioni)) return;
  scelta = {impostazioni.printer, impostazioni.paperSize, impostazioni.landscape};
}

void MostraStQuoteParte() {
  // The statements prepare their data through the structure layer, which needs the file
  // to itself for as long as the window is open.
  bool restituita = false;
  // restituita makes this run once, although it is called both from allaChiusura when the window
  // unloads and again at the end. It is set before the work, so a reconnection that fails is not
  // attempted a second time.
  const auto restituisci = [&restituita] {
    if (restituita) return;
    restituita = true;
    // The DAO file is closed only when stato().gDatabaseDAO is set; then the daily connection is
    // reopened.
    if (stato().gDatabaseDAO) databaseDAO().close();
    ConnettiDB("ADO");
  };
  try {
    // The daily connection is closed before the DAO one is opened.
    connessione().close();
    ConnettiDB("DAO");
    StQuoteParte finestra(databaseDAO());
    // The window beneath is activated as soon as this one is gone, and reads through the
    // daily connection: it must be open again by then.
    finestra.allaChiusura = [&restituisci] {
      // A reconnection failure is reported here, inside the window's unload, instead of escaping
      // it.
      try {
        restituisci();
      } catch (const forms::EndProgram&) {
        throw;
      } catch (const std::exception&) {
        mostraErrore();
      }
    };
    forms::runTime().showModal(finestra);
  } catch (const forms::EndProgram&) {
    throw;
  } catch (const std::exception&) {
    // Only std::exception is caught here. After it, or after showModal returns, the call below
    // hands the connection back.
    mostraErrore();
  }
  restituisci();
}

}  // namespace vordan::reports
