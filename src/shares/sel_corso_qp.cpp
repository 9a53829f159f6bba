/*
 * Builds and runs the activity picker window. The constructor lays out the criteria box, the grid,
 * the search row and the command row, and wires each button to a private handler. On the first
 * activation after a load, the list is read once into elenco_. Every later change to what the grid
 * shows goes through mostraRighe, which keeps mostrate_ as the map from grid row to elenco_ index.
 * Searches change only mostrate_, and rigaCorrente maps the grid's current row back through it for
 * the parent course and confirm handlers. Confirming writes the choice into the shared state and
 * the caller and then unloads; cancelling unloads only after a Yes.
 */
#include "shares/sel_corso_qp.h"
#include "shares/intestazione_pratica.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/aiuto.h"
#include "core/connessioni.h"
#include "core/filtri_input.h"
#include "core/filtri_input_qt.h"
#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "shares/corso_padre.h"

namespace vordan::shares {

namespace {

// The base form and the "?" button both receive this topic number, so both open the same help
// topic.
constexpr long kArgomentoAiutoSelezione = 30700;
// The widest the grid grows to fit its columns: a 1024-pixel screen less the dialog's edges.
constexpr int LarghezzaMassimaGriglia = 990;

// One grid column: its caption and its starting width. A zero width hides a column whose text is
// still stored in every row.
struct ColonnaGriglia {
  const char* intestazione;
  int larghezza;  // pixels; 0 hides the column
};

// Captions and widths of GrdCorsi, in the order of kColonneCorsiQP.
constexpr std::array<ColonnaGriglia, kColonneCorsiQP.size()> kGriglia = {{
    {"IdAttivita", 0}, {"TipoAttivita", 0}, {"IdCorsoPadre", 0}, {"IdCorsoPrincipale", 0},
    {"GrupOpe", 0}, {"Operatore", 0}, {"Progr.Attivita", 80}, {"Anno Inizio", 65},
    {"Accorp.", 44}, {"CodDiret", 0}, {"AnnGest", 0}, {"Componente", 66},
    {"Denominazione", 363}, {"CodAsse", 0}, {"CodMisura", 0}, {"CodAzione", 0},
    {"NumPratica", 0}, {"NumDetermina", 0}, {"DataDetermina", 0}}};

// Looks the name up in kColonneCorsiQP on every call, so a row position is the SELECT's column
// position. For example, "IdAttivita" is index 0 and "ProgrAttivita" is index 6.
const std::string& campo(const RigaCorsoQP& riga, const char* nome) {
  return riga[static_cast<std::size_t>(colonnaCorsoQP(nome))];
}

}  // namespace

SelCorsoQP::SelCorsoQP(ChiamanteSelCorsoQP& chiamante, QWidget* genitore)
    : FormConAiuto("SelCorsoQP", kArgomentoAiutoSelezione, genitore), chiamante_(chiamante) {
  // The controls exist from construction on, before onLoad or onActivate can reach them by name.
  costruisciControlli();
}

void SelCorsoQP::costruisciControlli() {
  setWindowTitle(forms::toQt("Elenco Attività Formative"));
  auto* layout = new QVBoxLayout(this);
  auto* criteri = forms::newGroupBox(this, "Frame1", " Criteri Selezionati ");
  auto* righeCriteri = new QHBoxLayout(criteri);
  // Each criterion is a caption label followed by an empty label carrying the criterion's name, so
  // its value can be found by name later.
  for (auto [didascalia, nome] : std::initializer_list<std::pair<const char*, const char*>>{
           {"Anno Form.", "lblAnnoFormativo"}, {"Dirett.", "lblDirettiva"},
           {"N. pratica", "lblNumPratica"}, {"N. determina", "lblNumDetermina"},
           {"del", "lblDataDetermina"}}) {
    righeCriteri->addWidget(forms::newLabel(criteri, "", didascalia));
    righeCriteri->addWidget(forms::newLabel(criteri, nome));
  }
  layout->addWidget(criteri);
  layout->addWidget(forms::newLabel(this, "Label1", "Selezionare l'attività formativa da imputare:"));

  GrdCorsi_ = forms::newGrid(this, "GrdCorsi");
  GrdCorsi_->setColumnCount(static_cast<int>(kGriglia.size()));
  // Captions and visibility are taken from kGriglia by position, so kGriglia must keep the order
  // of kColonneCorsiQP. mostraRighe fills the hidden columns too.
  for (std::size_t i = 0; i < kGriglia.size(); ++i) {
    const int c = static_cast<int>(i);
    GrdCorsi_->setHorizontalHeaderItem(c, new QTableWidgetItem(forms::toQt(kGriglia[i].intestazione)));
    if (kGriglia[i].larghezza == 0)
      GrdCorsi_->setColumnHidden(c, true);
    else
      GrdCorsi_->setColumnWidth(c, kGriglia[i].larghezza);
  }
  // Stretch factor 1 gives the grid any extra height of the window.
  layout->addWidget(GrdCorsi_, 1);

  auto* ricerca = new QHBoxLayout;
  ricerca->addWidget(forms::newLabel(this, "Label2", "Stringa di ricerca"));
  txt_cerca_ = forms::newTextBox(this, "txt_cerca");
  applicaFiltroTasto(*txt_cerca_, FiltraTastoDescrittivo);
  cmdCerca2_ = forms::newButton(this, "cmdCerca2", "Trova...");
  cmdCercaSucc_ = forms::newButton(this, "cmdCercaSucc", "Trova Succ.");
  for (QWidget* w : std::initializer_list<QWidget*>{txt_cerca_, cmdCerca2_, cmdCercaSucc_})
    ricerca->addWidget(w);
  layout->addLayout(ricerca);

  auto* comandi = new QHBoxLayout;
  auto* cmdCorsoPadre = forms::newButton(this, "cmdCorsoPadre", "Corso padre");
  cmdCorsoPadre->setToolTip(forms::toQt("Corso in cui si realizza l'integrazione"));
  auto* cmdSele2 = forms::newButton(this, "cmdSele2", "Conferma");
  auto* cmdEsci2 = forms::newButton(this, "cmdEsci2", "Annulla");
  auto* cmdAiuto = forms::newButton(this, "cmdAiuto", "?");
  for (QWidget* w : std::initializer_list<QWidget*>{cmdCorsoPadre, cmdSele2, cmdEsci2, cmdAiuto})
    comandi->addWidget(w);
  layout->addLayout(comandi);

  // Both search commands wait for a text to search.
  cmdCerca2_->setEnabled(false);
  cmdCercaSucc_->setEnabled(false);
  connect(txt_cerca_, &QLineEdit::textChanged, this, [this] { testoRicercaCambiato(); });
  // Enter in the search box runs the same search as "Trova...", but only when some text has been
  // typed.
  connect(txt_cerca_, &QLineEdit::returnPressed, this, [this] {
    if (!txt_cerca_->text().isEmpty()) cmdCerca2_->click();
  });
  connect(cmdCerca2_, &QPushButton::clicked, this, [this] { cerca(); });
  connect(cmdCercaSucc_, &QPushButton::clicked, this, [this] { cercaSuccessivo(); });
  connect(cmdCorsoPadre, &QPushButton::clicked, this, [this] { corsoPadre(); });
  connect(cmdSele2, &QPushButton::clicked, this, [this] { conferma(); });
  connect(cmdEsci2, &QPushButton::clicked, this, [this] { annulla(); });
  // The lambda captures nothing because it needs only the constant topic number.
  connect(cmdAiuto, &QPushButton::clicked, this, [] { MostraAiuto(kArgomentoAiutoSelezione); });
}

// Setting the flag makes the next activation read the list and write the header once.
void SelCorsoQP::onLoad() { stato().gAggiornaIntestazione = true; }

void SelCorsoQP::onActivate() {
  auto& s = stato();
  // The flag is cleared at once, so later activations keep the list, the search and the current
  // row. An example is a return from the parent course view.
  if (s.gAggiornaIntestazione) {
    s.gAggiornaIntestazione = false;
    ScriviIntestazionePratica(*this);
    caricaElenco();
    if (s.gIdAttivitaScelta != -1) rendiCorrente(std::to_string(s.gIdAttivitaScelta));
  }
  // The hourglass is turned off on every activation. corsoPadre, for one, turns it on before
  // opening the parent course view.
  forms::runTime().setHourglass(false);
  control<QPushButton>("cmdSele2")->setFocus();
}

void SelCorsoQP::onUnload(bool& cancel) {
  (void)cancel;
  // Records this form as the one just left; cancel is ignored, so unloading is never refused.
  stato().gFormRitorno = "SELCORSOQP";
}

void SelCorsoQP::caricaElenco() {
  const auto& s = stato();
  // The partner restriction belongs to the document form only.
  const std::string partner = s.gChiamanteSelCorsoQP == "RendiconR" ? s.gPartnerCodFiscale : "";
  // When the caller is not "RendiconR" the partner is empty, and LeggiAttivitaQP then adds no
  // partner restriction.
  elenco_ = LeggiAttivitaQP(connessione(), s.gNumPratica, s.gTipoAttRendiconto, partner);
  // Forgetting the column makes "Trova Succ." after a reload start a fresh search.
  colonnaRicerca_.clear();
  // Indexes 0 to n-1 show the whole list in the order LeggiAttivitaQP returned it.
  std::vector<int> tutte(elenco_.size());
  for (std::size_t i = 0; i < tutte.size(); ++i) tutte[i] = static_cast<int>(i);
  mostraRighe(std::move(tutte));
}

// Takes indexes into elenco_ and makes them the grid's rows in that order. For example, {4, 1}
// puts elenco_[4] in row 0 and elenco_[1] in row 1.
void SelCorsoQP::mostraRighe(std::vector<int> righe) {
  mostrate_ = std::move(righe);
  // Old items are removed before the row count changes, so no cell keeps text from the previous
  // list.
  GrdCorsi_->clearContents();
  GrdCorsi_->setRowCount(static_cast<int>(mostrate_.size()));
  for (std::size_t r = 0; r < mostrate_.size(); ++r) {
    const auto& riga = elenco_[static_cast<std::size_t>(mostrate_[r])];
    for (std::size_t c = 0; c < riga.size(); ++c)
      GrdCorsi_->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(forms::toQt(riga[c])));
  }
  // The codes are read whole: each shown column as wide as its widest cell or caption.
  int colonne = 0;
  for (int c = 0; c < GrdCorsi_->columnCount(); ++c)
    if (!GrdCorsi_->isColumnHidden(c)) {
      GrdCorsi_->resizeColumnToContents(c);
      colonne += GrdCorsi_->columnWidth(c);
    }
  // The picker as wide as the shown columns, so that no activity's name is cut; past the
  // width of the screen the program is made for, the grid scrolls.
  const int bordi = GrdCorsi_->verticalHeader()->sizeHint().width() + 2 * GrdCorsi_->frameWidth() +
                    GrdCorsi_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // For example, shown columns of 700 pixels plus 40 of borders give 740. A total of 1100 is
  // capped at 990, and the grid then scrolls.
  GrdCorsi_->setMinimumWidth(std::min(colonne + bordi, LarghezzaMassimaGriglia));
  // After every reload or search no row is current, so Conferma and Corso padre first ask for a
  // row to be selected.
  GrdCorsi_->setCurrentCell(-1, -1);
}

std::vector<std::string> SelCorsoQP::attivitaMostrate() const {
  std::vector<std::string> id;
  // The ids follow the grid order, because mostrate_ is walked in order.
  for (int r : mostrate_) id.push_back(campo(elenco_[static_cast<std::size_t>(r)], "IdAttivita"));
  return id;
}

const RigaCorsoQP* SelCorsoQP::rigaCorrente() const {
  const int r = GrdCorsi_->currentRow();
  // currentRow is -1 when there is no current cell. Any row past mostrate_ is treated the same
  // way, so callers only need to check for nullptr.
  if (r < 0 || r >= static_cast<int>(mostrate_.size())) return nullptr;
  return &elenco_[static_cast<std::size_t>(mostrate_[static_cast<std::size_t>(r)])];
}

std::string SelCorsoQP::attivitaCorrente() const {
  const RigaCorsoQP* riga = rigaCorrente();
  return riga == nullptr ? std::string() : campo(*riga, "IdAttivita");
}

// Searches only the shown rows and stops at the first match. Column 6 (ProgrAttivita) is the first
// visible column, so the current cell is never a hidden one.
bool SelCorsoQP::rendiCorrente(const std::string& idAttivita) {
  for (std::size_t r = 0; r < mostrate_.size(); ++r)
    if (campo(elenco_[static_cast<std::size_t>(mostrate_[r])], "IdAttivita") == idAttivita) {
      GrdCorsi_->setCurrentCell(static_cast<int>(r), colonnaCorsoQP("ProgrAttivita"));
      return true;
    }
  // When the activity is not shown, any previous selection is cleared rather than left on an
  // unrelated row.
  GrdCorsi_->setCurrentCell(-1, -1);
  return false;
}

void SelCorsoQP::testoRicercaCambiato() {
  // Clearing the text disables both commands. Typing new text enables only "Trova...", and "Trova
  // Succ." stays as it was.
  const bool testo = !txt_cerca_->text().isEmpty();
  cmdCerca2_->setEnabled(testo);
  if (!testo) cmdCercaSucc_->setEnabled(false);
}

// Tries ProgrAttivita, AnnoInizio and DenCorso in turn. On the first hit, the grid shows only that
// column's matching rows and remembers the column for "Trova Succ.".
void SelCorsoQP::cerca() {
  forms::ScopedHourglass clessidra;
  colonnaRicerca_.clear();
  auto esito = CercaAttivitaQP(elenco_, forms::fromQt(txt_cerca_->text()));
  if (esito) {
    colonnaRicerca_ = esito->colonna;
    mostraRighe(std::move(esito->righe));
    cmdCercaSucc_->setEnabled(true);
    return;
  }
  // With no match anywhere, the whole list is restored. The hourglass goes off before the message
  // box so the box is not shown under a busy pointer.
  std::vector<int> tutte(elenco_.size());
  for (std::size_t i = 0; i < tutte.size(); ++i) tutte[i] = static_cast<int>(i);
  mostraRighe(std::move(tutte));
  clessidra.off();
  forms::MsgBox("Nessuna attività formativa trovata ", forms::Buttons::OK, forms::Icon::None,
                "Trova Attività Formativa");
}

void SelCorsoQP::cercaSuccessivo() {
  // Without an earlier successful search there is no column to search again: a fresh
  // search is the nearest meaning.
  if (colonnaRicerca_.empty()) return cerca();
  forms::ScopedHourglass clessidra;
  // Filters the whole list again on the remembered column with the current text. For example,
  // after "2003" was found in AnnoInizio, typing "2004" searches AnnoInizio only.
  mostraRighe(RigheCheContengono(elenco_, colonnaRicerca_.c_str(), forms::fromQt(txt_cerca_->text())));
  // On no match the grid stays empty behind the message until another search or a reload.
  if (mostrate_.empty()) {
    clessidra.off();
    forms::MsgBox("Nessun'altra corrispondenza trovata.", forms::Buttons::OK, forms::Icon::None,
                  "Trova Attività Formativa successiva");
  }
}

// Checks in this order: the list is empty, no row is current or its id is empty, the row's
// TipoAttivita is not "I". Each case stops with its own message.
void SelCorsoQP::corsoPadre() {
  const auto rifiuta = [](const char* testo) {
    forms::MsgBox(testo, forms::Buttons::OK, forms::Icon::Critical, "Corso Padre");
  };
  if (mostrate_.empty()) return rifiuta("Nessuna attività formativa disponibile.");
  const RigaCorsoQP* riga = rigaCorrente();
  if (riga == nullptr || campo(*riga, "IdAttivita").empty())
    return rifiuta("Selezionare un'attività formativa dall'elenco.");
  if (campo(*riga, "TipoAttivita") != "I") return rifiuta("Selezionare un intervento handicap dall'elenco.");
  // An intervention without a known parent course shows the view's own "not found".
  stato().gIdCorsoPadre = numeroOperatore(campo(*riga, "IdCorsoPadre"));
  // numeroOperatore gives 0 for an empty id, so the empty case is set to -1 explicitly. For
  // example, "" becomes -1 and " 42 " becomes 42.
  if (campo(*riga, "IdCorsoPadre").empty()) stato().gIdCorsoPadre = -1;
  // The hourglass is turned on here and turned off by this form's onActivate.
  forms::runTime().setHourglass(true);
  MostraCorsoPadre();
}

// Refuses an empty list or no current row. Otherwise it checks the activity against the document
// before writing anything.
void SelCorsoQP::conferma() {
  const auto rifiuta = [](const std::string& testo, const char* titolo) {
    forms::MsgBox(testo, forms::Buttons::OK, forms::Icon::Critical, titolo);
  };
  if (mostrate_.empty()) return rifiuta("Nessuna attività formativa da selezionare.", "Attività Formative");
  const RigaCorsoQP* riga = rigaCorrente();
  if (riga == nullptr) {
    rifiuta("Selezionare un'attività formativa dall'elenco", "Attività Formative");
    GrdCorsi_->setFocus();
    return;
  }
  auto& s = stato();
  // gOperatore is text in the state, and the queries bind it as a number (0 when it is not
  // numeric).
  const long operatore = numeroOperatore(s.gOperatore);
  const std::string progr = chiamante_.lblProgrGiustificativo();
  const long idAttivita = numeroOperatore(campo(*riga, "IdAttivita"));
  {
    forms::ScopedHourglass clessidra;
    // For example, 5 sub-items and 5 shares of this activity on the document is refused, while 3
    // shares is accepted.
    if (AttivitaImputataSuOgniSottovoce(connessione(), s.gGrupOpe, operatore, progr, idAttivita)) {
      clessidra.off();
      rifiuta("L'attività formativa selezionata è già stata imputata al giustificativo " +
                  chiamante_.lblDescr() + ", del " + chiamante_.lblData() +
                  ", per tutte le sottovoci di spesa disponibili.\n\r"
                  "Pertanto, non è più possibile riferire ad esso una quota parte.\n\r"
                  "Selezionare un'altra attività formativa o annullare l'attuale operazione di "
                  "inserimento.",
              "Verifica dati");
      GrdCorsi_->setFocus();
      return;
    }
    s.gEsitoScelta = "OK";
    AttivitaSceltaQP scelta;
    scelta.lblIdAttivita = campo(*riga, "IdAttivita");
    s.gIdAttivitaScelta = idAttivita;
    scelta.lblProgrAttivita = campo(*riga, "ProgrAttivita");
    scelta.lblAnnoInizio = campo(*riga, "AnnoInizio");
    scelta.lblAccorp = campo(*riga, "ProgrAccorp");
    scelta.lblQualiCap = campo(*riga, "DenCorso");
    scelta.lblCompo = campo(*riga, "Componente");
    scelta.lblDenCompo = LeggiDenominazioneComponente(connessione(), s.gGrupOpe, operatore, scelta.lblCompo);
    // Stays nullopt for a currency other than lire or euro, and for a document no longer in
    // ElencoGiustif.
    scelta.rimanenza = LeggiRimanenzaDocumento(connessione(), s.gGrupOpe, operatore, progr, s.gValuta);
    chiamante_.riceviAttivita(scelta);
  }
  // The block ends first, so the hourglass's scope has closed before the form unloads.
  unload();
}

// Only a Yes cancels. Any other answer leaves the picker open with its state unchanged.
void SelCorsoQP::annulla() {
  if (forms::MsgBox("Confermi annullamento operazione ? ", forms::Buttons::YesNo, forms::Icon::None,
                    "Inserimento Quota Parte") != forms::Answer::Yes)
    return;
  stato().gEsitoScelta = "ANNULLA";
  unload();
}

}  // namespace vordan::shares
