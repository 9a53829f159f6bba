/*
 * Lists the documents of one type in a grid for the form that opened it, read from
 * gChiamanteCerca. The operator can search the list, open the editor to add or change a document,
 * delete one, or confirm one back to the caller. Rows come from elenco_, a record set opened on
 * query_, and mostrate_ holds the bookmarks of the rows passing the search. Grid row r shows
 * mostrate_[r], which is how rigaCorrente finds the record behind a selection. State shared with
 * the caller and the editor passes through stato() and statoCerca().
 */
#include "documents/cerca.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/aiuto.h"
#include "core/filtri_input.h"
#include "core/filtri_input_qt.h"
#include "core/stato_globale.h"
#include "core/stato_globale.h"
#include "documents/fatture.h"
#include "documents/registro_documenti.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

namespace vordan::documents {

using forms::Buttons;
using forms::Icon;
using forms::MsgBox;
using forms::toQt;
using forms::fromQt;

namespace {

const char* const kTitoloFinestra = "Elenco Giustificativi";

}  // namespace

// One function kept for the whole program and returned by reference, so another can be assigned in
// its place; apriEditor calls whatever it holds. By default it shows the editor modally on the
// shared connection.
std::function<void()>& Cerca::mostraFatture() {
  static std::function<void()> mostra = [] {
    Fatture editor(vordan::connessione());
    forms::runTime().showModal(editor);
  };
  return mostra;
}

Cerca::Cerca(QWidget* genitore)
    : FormConAiuto("Cerca", argomentoAiutoCerca(stato().gChiamanteCerca), genitore),
      chiamante_(stato().gChiamanteCerca) {
  costruisciControlli();
}

Cerca::Cerca(ChiamanteRendicon& chiamante, QWidget* genitore) : Cerca(genitore) {
  // A Rendicon caller is also stored as the CIF caller; conferma picks between the two pointers.
  rendicon_ = &chiamante;
  rendiconCIF_ = &chiamante;
}

Cerca::Cerca(ChiamanteRendiconCIF& chiamante, QWidget* genitore) : Cerca(genitore) {
  rendiconCIF_ = &chiamante;
}

// Only the pointer of this caller's kind is set, and the others stay null.
Cerca::Cerca(ChiamanteRendiconR& chiamante, QWidget* genitore) : Cerca(genitore) {
  rendiconR_ = &chiamante;
}

void Cerca::costruisciControlli() {
  setWindowTitle(toQt(kTitoloFinestra));
  auto* pagina = new QVBoxLayout(this);

  auto* frmAttivita = forms::newGroupBox(this, "frmAttivita");
  auto* attivita = new QVBoxLayout(frmAttivita);
  attivita->addWidget(forms::newLabel(frmAttivita, "Label5", "Attività formativa"));
  attivita->addWidget(forms::newLabel(
      frmAttivita, "lblCombo", "Progr. Attività - Anno di inizio - Accorp. - Denominazione"));
  auto* shape = forms::newControl<QFrame>(frmAttivita, "Shape3");
  shape->setFrameShape(QFrame::Box);
  auto* corso = new QHBoxLayout(shape);
  corso->addWidget(forms::newLabel(shape, "lblCorso"));
  attivita->addWidget(shape);
  pagina->addWidget(frmAttivita);

  pagina->addWidget(forms::newLabel(this, "Label1", "Tipo Giustificativo"));
  cmbFattura_ = forms::newComboBox(this, "cmb_fattura");
  pagina->addWidget(cmbFattura_);
  pagina->addWidget(forms::newLabel(this, "Label2", "Selezionare il giustificativo da imputare:"));
  grdGiustif_ = forms::newGrid(this, "grdGiustif");
  pagina->addWidget(grdGiustif_, 1);
  auto* vuoto = forms::newLabel(this, "lblNessunGiust",
                                "Nessun Giustificativo per il tipo documento selezionato");
  vuoto->hide();
  pagina->addWidget(vuoto);

  auto* ricerca = new QHBoxLayout;
  ricerca->addWidget(forms::newLabel(this, "Label34", "Stringa di ricerca"));
  auto* txtCerca = forms::newTextBox(this, "txt_cerca");
  applicaFiltroTasto(*txtCerca, &FiltraTastoDescrittivo);
  ricerca->addWidget(txtCerca, 1);
  auto* cmdCerca2 = forms::newButton(this, "cmdCerca2", "Trova...");
  auto* cmdCercaSucc = forms::newButton(this, "cmdCercaSucc", "Trova Succ.");
  ricerca->addWidget(cmdCerca2);
  ricerca->addWidget(cmdCercaSucc);
  pagina->addLayout(ricerca);

  auto* comandi = new QHBoxLayout;
  auto* cmdNuovo = forms::newButton(this, "cmd_Nuovo", "Nuovo Giustificativo");
  auto* cmdModifica = forms::newButton(this, "Cmd_Modifica", "Modifica Giustificativo");
  auto* cmdCancella = forms::newButton(this, "Cmd_Cancella", "Elimina Giustificativo");
  auto* cmdSele2 = forms::newButton(this, "cmdSele2", "Conferma");
  auto* cmdEsci2 = forms::newButton(this, "cmdEsci2", "Annulla");
  auto* cmdAiuto = forms::newButton(this, "cmdAiuto", "?");
  for (QPushButton* b : {cmdNuovo, cmdModifica, cmdCancella, cmdSele2, cmdEsci2, cmdAiuto})
    comandi->addWidget(b);
  pagina->addLayout(comandi);

  // A change of type reloads the list, except while onLoad refills the combo, when each added item
  // could fire the signal.
  connect(cmbFattura_, &QComboBox::currentIndexChanged, this, [this] {
    if (!caricamentoInCorso_) caricaElencoTipo();
  });
  connect(txtCerca, &QLineEdit::textChanged, this, [this] { testoRicercaCambiato(); });
  // Return runs the search through the button, and only when there is text.
  connect(txtCerca, &QLineEdit::returnPressed, this, [this, txtCerca] {
    if (!txtCerca->text().isEmpty()) control<QPushButton>("cmdCerca2")->click();
  });
  connect(cmdCerca2, &QPushButton::clicked, this, [this] { cerca(); });
  connect(cmdCercaSucc, &QPushButton::clicked, this, [this] { cercaSuccessivo(); });
  connect(cmdNuovo, &QPushButton::clicked, this, [this] { nuovo(); });
  connect(cmdModifica, &QPushButton::clicked, this, [this] { modifica(); });
  connect(cmdCancella, &QPushButton::clicked, this, [this] { cancella(); });
  connect(cmdSele2, &QPushButton::clicked, this, [this] { conferma(); });
  connect(cmdEsci2, &QPushButton::clicked, this, [this] { annulla(); });
  connect(cmdAiuto, &QPushButton::clicked, this, [this] { aiuto(); });
}

// --- Loading and activation.

void Cerca::onLoad() {
  // Both search buttons start disabled; typing in txt_cerca enables Trova... through
  // testoRicercaCambiato.
  control<QPushButton>("cmdCerca2")->setEnabled(false);
  control<QPushButton>("cmdCercaSucc")->setEnabled(false);
  const bool conAttivita = chiamante_ == kChiamanteRendicon;
  // Only the activity caller shows the activity labels and course text, RendiconR hides them, and
  // other callers leave them as built.
  if (chiamante_ == kChiamanteRendicon || chiamante_ == kChiamanteRendiconR) {
    for (const char* nome : {"Label5", "Shape3", "lblCombo", "lblCorso"})
      control<QWidget>(nome)->setVisible(conAttivita);
    control<QLabel>("lblCorso")->setText(
        conAttivita && rendicon_ != nullptr ? toQt(rendicon_->cmbCorsi()) : QString());
  }
  // Arms the one-time work of onActivate and clears any earlier editor result.
  statoCerca().gPrimaAttivazioneCerca = true;
  statoCerca().gEsitoFattureCerca.clear();

  // The guard silences the combo's change signal while it is refilled.
  caricamentoInCorso_ = true;
  cmbFattura_->clear();
  for (const std::string& voce : vociTipoGiustif(connessione())) cmbFattura_->addItem(toQt(voce));
  caricamentoInCorso_ = false;
  // Adding the first item already made index 0 current while the guard was on, so
  // setCurrentIndex(0) emits no change and the list is loaded explicitly. With no types it is
  // loaded for an empty entry.
  if (cmbFattura_->count() > 0) {
    cmbFattura_->setCurrentIndex(0);
    caricaElencoTipo();
  } else {
    caricaElencoTipo();
  }
}

void Cerca::onActivate() {
  StatoCerca& s = statoCerca();
  try {
    // Runs once per opening and restores the type and document previously chosen for this caller.
    if (s.gPrimaAttivazioneCerca) {
      s.gPrimaAttivazioneCerca = false;
      auto* frmAttivita = control<QWidget>("frmAttivita");
      if (chiamante_ == kChiamanteRendicon) {
        frmAttivita->show();
        // For Rendicon, the type of the last chosen document is read from the database, and that
        // document is made current.
        if (!s.gProgrGiustifScelto.empty()) {
          selezionaVoce(LeggiTipoGiustificativo(connessione(), stato().gGrupOpe,
                                                stato().gOperatore, s.gProgrGiustifScelto));
          rendiCorrente(s.gProgrGiustifScelto);
        }
      } else if (chiamante_ == kChiamanteRendiconR) {
        frmAttivita->show();
        if (rendiconR_ != nullptr && !rendiconR_->lblProgrGiustificativo().empty()) {
          selezionaVoce(rendiconR_->lblCodTipo() + " - " + rendiconR_->lblTipo());
          rendiCorrente(rendiconR_->lblProgrGiustificativo());
        }
      } else if (chiamante_ == kChiamanteRendiconCIF) {
        frmAttivita->hide();
      }
    }
    // The hourglass is turned off on every activation, whatever set it.
    forms::runTime().setHourglass(false);
    // Unless the editor answered "FATTURE", only the focus moves, to the type list.
    if (s.gEsitoFattureCerca != "FATTURE") {
      cmbFattura_->setFocus();
      return;
    }
    forms::ScopedHourglass attesa;
    // The type is selected before the grid is loaded, because selecting it reloads the whole type
    // and would replace the saved document's list.
    selezionaVoce(s.gTipoGiustifSalvato);
    caricaGriglia(queryDocumentoSalvato(stato().gGrupOpe, stato().gOperatore,
                                        s.gProgrGiustifSalvato));
    // Cleared so that a later activation does not reload the saved document again.
    s.gEsitoFattureCerca.clear();
    control<QPushButton>("cmdSele2")->setFocus();
  } catch (const std::exception& errore) {
    segnalaErrore(errore);
  }
}

void Cerca::onUnload(bool& cancel) {
  (void)cancel;
  // Closes the record set and leaves "CERCA" as the return marker.
  elenco_.close();
  stato().gFormRitorno = "CERCA";
}

// --- The list.

std::string Cerca::voceTipo() const { return fromQt(cmbFattura_->currentText()); }

void Cerca::selezionaVoce(const std::string& voce) {
  const int indice = cmbFattura_->findText(toQt(voce));
  if (indice < 0) return;  // a type no longer in the table: the list stays as it is
  if (indice == cmbFattura_->currentIndex())
    caricaElencoTipo();  // selecting the shown type again reloads it all the same
  else
    cmbFattura_->setCurrentIndex(indice);
}

void Cerca::caricaElencoTipo() {
  try {
    // The list query depends on the caller and on the type code taken from the shown entry.
    caricaGriglia(queryElencoTipo(chiamante_, stato().gGrupOpe, stato().gOperatore,
                                  codiceTipoVoce(voceTipo())));
    mostraStatoElenco();
  } catch (const std::exception& errore) {
    segnalaErrore(errore);
  }
}

void Cerca::caricaGriglia(const Interrogazione& query) {
  // The previous record set is closed first, and query_ is kept so that cancella can reopen the
  // same list.
  elenco_.close();
  query_ = query;
  elenco_.open(connessione(), query_.sql, query_.parametri);
  // No column, so every row is shown and any earlier search is dropped.
  applicaRicerca({}, {});
}

// Keeps the rows whose column contains the text (every row with no column); the grid
// and every command see only those.
void Cerca::applicaRicerca(const std::string& colonna, const std::string& testo) {
  mostrate_.clear();
  // An empty record set is not walked, so mostrate_ stays empty and the grid gets no rows.
  if (elenco_.recordCount() > 0) {
    for (elenco_.moveFirst(); !elenco_.eof(); elenco_.moveNext())
      if (colonna.empty() || contieneTesto(testoCampo(elenco_.field(colonna)), testo))
        mostrate_.push_back(elenco_.bookmark());
  }
  mostraGriglia();
}

void Cerca::mostraGriglia() {
  const int colonne = elenco_.fieldCount();
  grdGiustif_->clear();
  grdGiustif_->setColumnCount(colonne);
  grdGiustif_->setRowCount(static_cast<int>(mostrate_.size()));
  QStringList intestazioni;
  for (int c = 0; c < colonne; ++c) intestazioni << toQt(elenco_.fieldName(c));
  grdGiustif_->setHorizontalHeaderLabels(intestazioni);
  // Marks by field name the columns holding amounts, so their cells get numbers below.
  std::vector<bool> importi(static_cast<std::size_t>(colonne));
  for (int c = 0; c < colonne; ++c) {
    const ValutaCampo valuta = ValutaDelCampo(elenco_.fieldName(c));
    importi[static_cast<std::size_t>(c)] = valuta != ValutaCampo::Nessuna;
    forms::setColumnKind(grdGiustif_, c,
                         valuta == ValutaCampo::Nessuna ? forms::ColumnKind::Text
                         : valuta == ValutaCampo::Euro  ? forms::ColumnKind::Euro
                                                        : forms::ColumnKind::Lire);
  }
  for (std::size_t r = 0; r < mostrate_.size(); ++r) {
    // Rows are added in mostrate_ order, so grid row r is the record at mostrate_[r].
    elenco_.setBookmark(mostrate_[r]);
    for (int c = 0; c < colonne; ++c) {
      const Variant valore = elenco_.field(c);
      auto* cella = new QTableWidgetItem(toQt(testoCampo(valore)));
      // An amount goes to the grid as a number: its text here has "." decimals.
      if (importi[static_cast<std::size_t>(c)] && valore.isNumber()) cella->setData(Qt::DisplayRole, valore.number());
      grdGiustif_->setItem(static_cast<int>(r), c, cella);
    }
  }
  forms::fitColumns(grdGiustif_);
  // The first row is made current, so the commands have a row without a click.
  if (!mostrate_.empty()) grdGiustif_->setCurrentCell(0, 0);
}

void Cerca::mostraStatoElenco() {
  // With no rows the search is disabled and the grid is replaced by the empty-list label.
  const bool righe = !mostrate_.empty();
  control<QWidget>("Label34")->setEnabled(righe);
  control<QWidget>("txt_cerca")->setEnabled(righe);
  grdGiustif_->setVisible(righe);
  control<QWidget>("lblNessunGiust")->setVisible(!righe);
}

std::vector<std::string> Cerca::documentiMostrati() const {
  std::vector<std::string> numeri;
  // The document numbers read back from the grid's ProgrGiustificativo column, one per row in grid
  // order.
  for (int r = 0; r < grdGiustif_->rowCount(); ++r)
    numeri.push_back(fromQt(grdGiustif_->item(r, elenco_.fieldIndex("ProgrGiustificativo"))->text()));
  return numeri;
}

std::string Cerca::documentoCorrente() const {
  const int r = grdGiustif_->currentRow();
  // No current row gives "".
  if (r < 0 || r >= grdGiustif_->rowCount()) return {};
  return fromQt(grdGiustif_->item(r, elenco_.fieldIndex("ProgrGiustificativo"))->text());
}

bool Cerca::rendiCorrente(const std::string& progrGiustificativo) {
  const auto numeri = documentiMostrati();
  for (std::size_t r = 0; r < numeri.size(); ++r)
    if (numeri[r] == progrGiustificativo) {
      grdGiustif_->setCurrentCell(static_cast<int>(r), 0);
      return true;
    }
  // No match clears the selection, so rigaCorrente then fails and the commands ask for a choice.
  grdGiustif_->setCurrentCell(-1, -1);
  return false;
}

bool Cerca::rigaCorrente(RigaDocumento& riga) {
  const int r = grdGiustif_->currentRow();
  // A current row outside mostrate_ counts as nothing selected.
  if (r < 0 || static_cast<std::size_t>(r) >= mostrate_.size()) return false;
  elenco_.setBookmark(mostrate_[static_cast<std::size_t>(r)]);
  riga = leggiRigaDocumento(elenco_);
  // A record read with an empty group counts as no row.
  return !riga.grupOpe.empty();
}

// --- Search.

void Cerca::testoRicercaCambiato() {
  const bool testo = !control<QLineEdit>("txt_cerca")->text().isEmpty();
  control<QPushButton>("cmdCerca2")->setEnabled(testo);
  // Clearing the text also disables Trova Succ.
  if (!testo) control<QPushButton>("cmdCercaSucc")->setEnabled(false);
}

void Cerca::cerca() {
  try {
    forms::ScopedHourglass attesa;
    colonnaRicerca_.clear();
    const std::string testo = fromQt(control<QLineEdit>("txt_cerca")->text());
    // Columns are tried in order, and the first one with any match stays applied and is remembered
    // for cercaSuccessivo. Example: if the text is in no row's first column but in two rows'
    // second column, the grid shows those two rows.
    for (const std::string& colonna : colonneRicerca()) {
      applicaRicerca(colonna, testo);
      if (!mostrate_.empty()) {
        colonnaRicerca_ = colonna;
        control<QPushButton>("cmdCercaSucc")->setEnabled(true);
        return;
      }
    }
    attesa.off();
    MsgBox("Nessun giustificativo trovato ", Buttons::OK, Icon::None, "Trova Giustificativo");
    control<QPushButton>("cmdCercaSucc")->setEnabled(false);
  } catch (const std::exception& errore) {
    segnalaErrore(errore);
  }
}

void Cerca::cercaSuccessivo() {
  try {
    forms::ScopedHourglass attesa;
    // Reapplies the remembered column with the box's current text, which may have changed since
    // cerca ran.
    applicaRicerca(colonnaRicerca_, fromQt(control<QLineEdit>("txt_cerca")->text()));
    attesa.off();
    if (mostrate_.empty())
      MsgBox("Nessun'altra corrispondenza trovata.", Buttons::OK, Icon::None,
             "Trova Giustificativo successivo");
  } catch (const std::exception& errore) {
    segnalaErrore(errore);
  }
}

// --- New, modify, delete.

void Cerca::apriEditor() {
  // Marks the editor's caller and turns the hourglass on before the editor opens modally.
  statoCerca().gChiamanteFatture = "CERCA";
  forms::runTime().setHourglass(true);
  mostraFatture()();
}

void Cerca::nuovo() {
  StatoCerca& s = statoCerca();
  // A new document has no number, and the shown type is preset for the editor.
  s.gNuovoGiustificativo = true;
  s.gTipoGiustifFatture = voceTipo();
  s.gProgrGiustificativo.clear();
  apriEditor();
}

void Cerca::modifica() {
  const char* titolo = "Modifica Giustificativo";
  if (mostrate_.empty()) {
    MsgBox("Attenzione: per il tipo documento selezionato non è presente alcun giustificativo da "
           "modificare. ",
           Buttons::OK, Icon::Critical, titolo);
    return;
  }
  RigaDocumento riga;
  if (!rigaCorrente(riga)) {
    MsgBox("Attenzione: selezionare un giustificativo dall'elenco.", Buttons::OK, Icon::Critical,
           titolo);
    return;
  }
  try {
    // The row may have been deleted from another workstation since the list was loaded.
    if (!documentoPresente(connessione(), riga.grupOpe, riga.operatore,
                           riga.progrGiustificativo)) {
      segnalaDocumentoScomparso(titolo);
      return;
    }
  } catch (const std::exception& errore) {
    segnalaErrore(errore);
    return;
  }
  StatoCerca& s = statoCerca();
  s.gProgrGiustificativo = riga.progrGiustificativo;
  s.gTipoGiustifFatture = voceTipo();
  s.gNuovoGiustificativo = false;
  apriEditor();
}

void Cerca::cancella() {
  const char* titolo = "Cancella Giustificativo";
  if (mostrate_.empty()) {
    MsgBox("Attenzione: per il tipo documento selezionato non è presente alcun giustificativo da "
           "cancellare. ",
           Buttons::OK, Icon::Critical, titolo);
    return;
  }
  RigaDocumento riga;
  if (!rigaCorrente(riga)) {
    MsgBox("Attenzione: selezionare dall'elenco il giustificativo da cancellare.", Buttons::OK,
           Icon::Critical, titolo);
    return;
  }
  try {
    // Answers a refusal with its text and title, or nothing when the document may be deleted.
    if (auto rifiuto = verificaEliminazione(connessione(), riga)) {
      MsgBox(rifiuto->testo, Buttons::OK, Icon::Critical, rifiuto->titolo);
      return;
    }
    if (MsgBox("Confermi cancellazione giustificativo ?", Buttons::YesNo, Icon::None,
               "Giustificativi") != forms::Answer::Yes)
      return;
    forms::ScopedHourglass attesa;
    // The neighbour is taken before the delete, while the grid still shows the row: the row above,
    // else the row below. Example: deleting row 0 of three selects the former row 1; deleting the
    // only row selects nothing.
    const auto numeri = documentiMostrati();
    const auto posizione = static_cast<std::size_t>(grdGiustif_->currentRow());
    std::string vicino;
    if (posizione > 0)
      vicino = numeri[posizione - 1];
    else if (numeri.size() > 1)
      vicino = numeri[1];
    const bool eliminato = eliminaDocumento(connessione(), riga);
    // The list reopens with the same query, so any search filter is dropped.
    caricaGriglia(query_);
    if (!vicino.empty()) rendiCorrente(vicino);
    mostraStatoElenco();
    // The RendiconR caller is told which document is now selected, or "" when none is.
    if (chiamante_ == kChiamanteRendiconR) statoCerca().gSelProgrGiustifPrec = vicino;
    attesa.off();
    // A false result means the row was already gone; the message then reloads the list by type.
    if (!eliminato) segnalaDocumentoScomparso(titolo);
  } catch (const std::exception& errore) {
    segnalaErrore(errore);
  }
}

// --- Confirmation and cancel.

void Cerca::conferma() {
  const char* titolo = "Giustificativi";
  if (mostrate_.empty()) {
    MsgBox("Nessun giustificativo da selezionare. Inserire un nuovo giustificativo o annullare "
           "l'operazione.",
           Buttons::OK, Icon::Critical, titolo);
    return;
  }
  RigaDocumento riga;
  if (!rigaCorrente(riga)) {
    MsgBox("Selezionare un giustificativo dall'elenco", Buttons::OK, Icon::Critical, titolo);
    grdGiustif_->setFocus();
    return;
  }
  try {
    forms::ScopedHourglass attesa;
    if (!documentoPresente(connessione(), riga.grupOpe, riga.operatore,
                           riga.progrGiustificativo)) {
      attesa.off();
      segnalaDocumentoScomparso(titolo);
      grdGiustif_->setFocus();
      return;
    }
    const StatoGlobale& g = stato();
    const StatoCerca& s = statoCerca();
    // The context the choice is judged against: operator and currency from the global state, and
    // the activity from the search state.
    const ContestoScelta contesto{g.gGrupOpe,        g.gOperatore,  g.gValuta,
                                  s.gIdAttivita,     s.gProgrAttivita, s.gAnnoInizio,
                                  s.gProgrAccorp};
    // A refused choice keeps the form open with the focus on the grid.
    if (auto rifiuto = verificaScelta(connessione(), chiamante_, riga, contesto)) {
      attesa.off();
      MsgBox(rifiuto->testo, Buttons::OK, Icon::Critical, rifiuto->titolo);
      grdGiustif_->setFocus();
      return;
    }
    const std::string voce = voceTipo();
    if (chiamante_ == kChiamanteRendiconR) {
      // RendiconR gets the choice written into statoCerca, and no values are handed to it.
      scriviSceltaRendiconR(statoCerca(), riga, voce);
    } else if (chiamante_ == kChiamanteRendicon || chiamante_ == kChiamanteRendiconCIF) {
      const bool conPartner = chiamante_ == kChiamanteRendicon;
      const auto valori = controlliDocumentoScelto(connessione(), riga, voce, conPartner);
      // The result and the chosen number are set before the caller receives the values; onActivate
      // restores this number on the next opening.
      stato().gEsitoScelta = "OK";
      statoCerca().gProgrGiustifScelto = riga.progrGiustificativo;
      // Rendicon is checked with the partner and receives through its own pointer, the CIF caller
      // through rendiconCIF_; a null caller receives nothing.
      ChiamanteRendiconCIF* destinatario = conPartner ? rendicon_ : rendiconCIF_;
      if (destinatario != nullptr) destinatario->riceviDocumento(valori);
    }
  } catch (const std::exception& errore) {
    segnalaErrore(errore);
    // On any failure the form stays open.
    return;
  }
  // Reached after a confirmed choice, and also for any other caller, which gets nothing written.
  unload();
}

void Cerca::annulla() {
  // RendiconR cancels at once with no question, only clearing its selection.
  if (chiamante_ == kChiamanteRendiconR) {
    statoCerca().gSelProgrGiustificativo.clear();
    unload();
    return;
  }
  if (MsgBox("Confermi annullamento operazione ? ", Buttons::YesNo, Icon::None,
             "Inserimento Quota Parte") != forms::Answer::Yes)
    return;
  // Other callers see "ANNULLA" only after a Yes; a No keeps the form open.
  stato().gEsitoScelta = "ANNULLA";
  unload();
}

void Cerca::aiuto() { MostraAiuto(argomentoAiutoCerca(chiamante_)); }

// --- Failures.

void Cerca::segnalaErrore(const std::exception& errore) {
  // The hourglass goes off first; a RuntimeError shows its number and description, and any other
  // error shows its what() text.
  forms::runTime().setHourglass(false);
  std::string testo;
  if (const auto* r = dynamic_cast<const RuntimeError*>(&errore))
    testo = "Errore " + std::to_string(r->number()) + ": " + r->description();
  else
    testo = errore.what();
  MsgBox(testo, Buttons::OK, Icon::Critical, kTitoloFinestra);
}

void Cerca::segnalaDocumentoScomparso(const std::string& titolo) {
  MsgBox("Il giustificativo selezionato non è più presente: è stato eliminato da un'altra "
         "postazione.",
         Buttons::OK, Icon::Critical, titolo);
  // The list is reloaded by type, so the vanished row leaves the grid.
  caricaElencoTipo();
}

}  // namespace vordan::documents
