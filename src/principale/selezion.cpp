/*
 * A modal window where the operator picks the management year, directive and dossier, the currency
 * and the operator's CIF management mode. The three lists cascade: each list's Click refills the
 * next level from the database, and the dossier's Click reads its approval determina and CIF
 * caption. onLoad fills the years and the currency, and the first onActivate moves the lists to
 * the working selection. Conferma and the codes' button hand the current triple to
 * ApplicaSelezione, together with the CIF update. While a CIF change runs, InetVariazione_ points
 * at its transfer control, and Annulla, Conferma, Codici CUP and closing each check it first.
 */
#include "principale/selezion.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QVariant>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "cif/scelta_cif.h"
#include "core/aiuto.h"
#include "core/errore_intercettato.h"
#include "reports/codici_cup.h"
#include "principale/selezione_pratica.h"
#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "cif/servizi_cif.h"
#include "cif/variazione_scelta_cif.h"
#include "server/controllo_trasferimento.h"
#include "server/invia_e_attendi.h"
#include "server/morna.h"
#include "server/stato_richiesta.h"
#include "platform/transfer/transfer_control.h"

namespace vordan {

// The window lives on the stack for the whole modal showing through the forms runtime.
void MostraSelezion() {
  Selezion selezion;
  forms::runTime().showModal(selezion);
}

namespace {

// The help topic that both the Aiuto button and F1 open.
constexpr long ArgomentoAiutoSelezione = 30200;

using forms::newComboBox;
using forms::newLabel;
using forms::toQt;

// The text of the current entry, which is empty when the list has no entry selected.
std::string testo(const QComboBox* lista) { return forms::fromQt(lista->currentText()); }

// With autoDefault off, a button does not become the dialog's default when it gets focus, so Enter
// does not confirm by accident.
QPushButton* pulsante(QWidget* padre, const char* nome, const char* testo) {
  QPushButton* bottone = forms::newButton(padre, nome, testo);
  bottone->setAutoDefault(false);
  return bottone;
}

// Refills a list and puts it on its first entry (none when it is empty) without raising
// its Click: the caller runs the Click itself, so that the next level is filled also when
// the list stays empty.
// Each entry may carry a code.
void riempi(QComboBox* lista, const std::vector<std::string>& voci,
            const std::vector<int>& codici = {}) {
  // Without the blocker, clear and each addItem could emit currentIndexChanged and start the
  // downward cascade several times. Example: three entries and two codes give the third entry a
  // null QVariant, whose toInt is 0.
  const QSignalBlocker blocco(lista);
  lista->clear();
  for (std::size_t i = 0; i < voci.size(); ++i)
    lista->addItem(toQt(voci[i]), i < codici.size() ? QVariant(codici[i]) : QVariant());
  // With an empty list the index is -1, so currentText is empty and currentData().toInt() is 0 for
  // the levels below.
  lista->setCurrentIndex(lista->count() > 0 ? 0 : -1);
}

// The first entry that `uguale` accepts, else the first entry (none in an empty list).
template <class Uguale>
int primaVoce(const QComboBox* lista, Uguale uguale) {
  // Example: if the working year is not among the entries, no i matches and index 0 is chosen; an
  // empty list gives -1.
  for (int i = 0; i < lista->count(); ++i)
    if (uguale(i)) return i;
  return lista->count() > 0 ? 0 : -1;
}

// A database failure inside a handler is reported and the window stays as it is.
template <class Azione>
void intercetta(Azione azione) {
  // Only std::exception is caught here; any other exception passes on to the caller.
  try {
    azione();
  } catch (const std::exception&) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox(std::to_string(errore.numero) + " - " + errore.descrizione, forms::Buttons::OK,
                  forms::Icon::Critical, "Impostazione Criteri");
  }
}

}  // namespace

// The parts are added in this order, and the CIF frame and the command row cast layout() to the
// QVBoxLayout created here, so it must exist before they are built.
Selezion::Selezion() : Form("Selezion") {
  setWindowTitle(QStringLiteral("Impostazione Criteri"));
  auto* layout = new QVBoxLayout(this);
  QLabel* intestazione =
      newLabel(this, "lblIntestazione",
               "Impostare i criteri di riferimento: Pratica e Valuta da utilizzare");
  QFont grassetto = intestazione->font();
  grassetto.setBold(true);
  intestazione->setFont(grassetto);
  layout->addWidget(intestazione);
  auto* griglia = new QGridLayout;
  // Column 3 takes the spare width; it holds the training-year label and the right end of the
  // spanning rows.
  griglia->setColumnStretch(3, 1);
  layout->addLayout(griglia);
  costruisciScelta(griglia);
  costruisciDettagli(griglia);
  costruisciGestioneCIF();
  costruisciComandi();

  // F1 opens the window's help topic.
  auto* aiuto = new QShortcut(QKeySequence::HelpContents, this);
  connect(aiuto, &QShortcut::activated, this, [this] { cmdAiuto_Click(); });
}

void Selezion::costruisciScelta(QGridLayout* griglia) {
  cmbAnnoGest_ = newComboBox(this, "cmbAnnoGest");
  lblAnnoFormativo_ = newLabel(this, "lblAnnoFormativo");
  cmbDirett_ = newComboBox(this, "cmbDirett");
  cmbNumPratica_ = newComboBox(this, "cmbNumPratica");
  lblSceltaForfaitPratica_ = newLabel(this, "lblSceltaForfaitPratica");

  griglia->addWidget(newLabel(this, "Label2", "Anno Gestione :"), 0, 0);
  griglia->addWidget(cmbAnnoGest_, 0, 1);
  griglia->addWidget(newLabel(this, "Label26", "Anno Form."), 0, 2);
  griglia->addWidget(lblAnnoFormativo_, 0, 3);
  griglia->addWidget(newLabel(this, "Label1", "Direttiva :"), 1, 0);
  griglia->addWidget(cmbDirett_, 1, 1, 1, 3);
  griglia->addWidget(newLabel(this, "Label3", "N. pratica :"), 2, 0);
  griglia->addWidget(cmbNumPratica_, 2, 1);
  griglia->addWidget(lblSceltaForfaitPratica_, 2, 2, 1, 2);

  // A directive or dossier cut by the window's width can be read whole in its tooltip.
  for (QComboBox* lista : {cmbDirett_, cmbNumPratica_})
    connect(lista, &QComboBox::currentTextChanged, lista, [lista](const QString& voce) { lista->setToolTip(voce); });
  // Each of these handlers runs only when its index change is not blocked; riempi blocks them and
  // calls the Click itself.
  connect(cmbAnnoGest_, &QComboBox::currentIndexChanged, this, [this] { cmbAnnoGest_Click(); });
  connect(cmbDirett_, &QComboBox::currentIndexChanged, this, [this] { cmbDirett_Click(); });
  connect(cmbNumPratica_, &QComboBox::currentIndexChanged, this, [this] { cmbNumPratica_Click(); });
}

void Selezion::costruisciDettagli(QGridLayout* griglia) {
  LblDet_ = newLabel(this, "LblDet");
  lblDataDet_ = newLabel(this, "lblDataDet");
  griglia->addWidget(newLabel(this, "Label5", "N. determina di approvazione :"), 3, 0);
  griglia->addWidget(LblDet_, 3, 1);
  griglia->addWidget(newLabel(this, "Label6", "del"), 3, 2);
  griglia->addWidget(lblDataDet_, 3, 3);

  Label10_ = newLabel(this, "Label10", "Valuta :");
  griglia->addWidget(Label10_, 4, 0);
  const char* const valute[] = {"Lire", "Euro"};
  auto* opzioni = new QHBoxLayout;
  // Index 0 is Lire and 1 is Euro, the same mapping used by OptValuta_Click and onLoad.
  for (int i = 0; i < 2; ++i) {
    OptValuta_[i] =
        forms::newOption(this, "OptValuta(" + std::to_string(i) + ")", valute[i]);
    opzioni->addWidget(OptValuta_[i]);
    // toggled fires for the button that is unchecked as well, so only the one becoming checked
    // writes the currency.
    connect(OptValuta_[i], &QRadioButton::toggled, this, [this, i](bool scelta) {
      if (scelta) OptValuta_Click(i);
    });
  }
  griglia->addLayout(opzioni, 4, 1);
  griglia->addWidget(
      newLabel(this, "Label11", "(dal 01/01/2002 è obbligatorio utilizzare la valuta EURO.)"), 4,
      2, 1, 2);

  TXTRegimeContabile_ = forms::newTextBox(this, "TXTRegimeContabile");
  TXTRegimeContabile_->setReadOnly(true);
  griglia->addWidget(newLabel(this, "Label4", "Regime contabile"), 5, 0);
  griglia->addWidget(TXTRegimeContabile_, 5, 1);
}

void Selezion::costruisciGestioneCIF() {
  QGroupBox* riquadro = forms::newGroupBox(this, "Frame1");
  auto* colonna = new QVBoxLayout(riquadro);
  colonna->addWidget(newLabel(riquadro, "lblForfait",
                              "Modalità di gestione dei Costi Indiretti di Funzionamento (*) "));

  auto* riga = new QHBoxLayout;
  CmbSceltaGestioneCIF_ = newComboBox(riquadro, "CmbSceltaGestioneCIF");
  // It carries the flat-rate picture; it has no command of its own.
  cmdSceltaGestioneCIF_ = pulsante(riquadro, "cmdSceltaGestioneCIF", "");
  cmdSceltaGestioneCIF_->setFlat(true);
  riga->addWidget(CmbSceltaGestioneCIF_, 1);
  riga->addWidget(cmdSceltaGestioneCIF_);
  colonna->addLayout(riga);

  const std::pair<const char*, const char*> spiegazioni[] = {
      {"Label7",
       "(*) Rappresenta la scelta operante sull'ultima annualità per le pratiche che la "
       "prevedono"},
      {"Label8",
       "Questa scelta interessa tutte le pratiche gestite dall'operatore anche se gestite su "
       "postazioni diverse. L'informazione viene immediatamente aggiornata sugli archivi "
       "centrali."},
      {"Label9", "La modifica della modalità di gestione dei CIF è possibile SOLO se:"},
      {"Label12",
       "1) per TUTTE le pratiche appartenenti alla annualità precedente è stato stampato il "
       "consuntivo."},
      {"Label13",
       "2) per NESSUNA pratica appartenente alla nuova annualità è stato inviato il "
       "consuntivo."}};
  for (const auto& [nome, testoEtichetta] : spiegazioni) {
    QLabel* spiegazione = newLabel(riquadro, nome, testoEtichetta);
    spiegazione->setWordWrap(true);
    colonna->addWidget(spiegazione);
  }
  static_cast<QVBoxLayout*>(layout())->addWidget(riquadro);
}

void Selezion::costruisciComandi() {
  auto* riga = new QHBoxLayout;
  cmdConfer_ = pulsante(this, "cmdConfer", "Conferma");
  cmdAnnul_ = pulsante(this, "cmdAnnul", "Annulla");
  cmdCUP_ = pulsante(this, "cmdCUP", "Codici CUP");
  cmdAiuto_ = pulsante(this, "cmdAiuto", "Aiuto");
  riga->addWidget(cmdConfer_);
  riga->addWidget(cmdAnnul_);
  riga->addWidget(cmdCUP_);
  riga->addStretch();
  riga->addWidget(cmdAiuto_);
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);

  connect(cmdConfer_, &QPushButton::clicked, this, [this] { cmdConfer_Click(); });
  connect(cmdAnnul_, &QPushButton::clicked, this, [this] { cmdAnnul_Click(); });
  connect(cmdCUP_, &QPushButton::clicked, this, [this] { cmdCUP_Click(); });
  connect(cmdAiuto_, &QPushButton::clicked, this, [this] { cmdAiuto_Click(); });
}

void Selezion::onLoad() {
  StatoGlobale& s = stato();
  // When the selection comes from the statement, the currency cannot be changed here.
  const bool valutaModificabile = !s.gSelezioneDaRendiconto;
  Label10_->setEnabled(valutaModificabile);
  OptValuta_[0]->setEnabled(valutaModificabile);
  OptValuta_[1]->setEnabled(valutaModificabile);
  // This arms onActivate, so that it aligns the lists with the working state only once per load.
  s.gPrimaAttivazioneSelezion = true;

  // Any value other than "LIRE" shows Euro.
  const int valuta = s.gValuta == "LIRE" ? 0 : 1;
  {
    // The blocker keeps setChecked from calling OptValuta_Click; the explicit call after it writes
    // the currency even when the button was already checked and no signal would come. For example,
    // an unrecognised gValuta becomes "EURO".
    const QSignalBlocker blocco(OptValuta_[valuta]);
    OptValuta_[valuta]->setChecked(true);
  }
  OptValuta_Click(valuta);

  // An exception from CaricaAnniGestione skips setEnabled. Failures further down the cascade are
  // caught by the Click handlers' own intercetta and do not reach here.
  intercetta([this] {
    caricaAnniGestione();
    CmbSceltaGestioneCIF_->setEnabled(EsistonoPraticheObbligoScelta());
  });
}

void Selezion::onActivate() {
  StatoGlobale& s = stato();
  if (!s.gPrimaAttivazioneSelezion) return;  // later activations keep the choice in progress
  s.gPrimaAttivazioneSelezion = false;
  intercetta([this] { selezionaSituazioneDiLavoro(); });
  // When no text is found for the regime, the field keeps what it had.
  if (const auto regime = TestoRegimeContabile(s.gRegimeContabile))
    TXTRegimeContabile_->setText(toQt(*regime));
  mostraSceltaGestioneCIF();
}

// The lists move to the working selection; what the working state no longer finds in
// them falls back to the first entry of its level.
void Selezion::selezionaSituazioneDiLavoro() {
  const StatoGlobale& s = stato();
  // The order matters: choosing the year refills the directives through its Click, and choosing
  // the directive then refills the dossiers before the dossier is looked up.
  cmbAnnoGest_->setCurrentIndex(
      primaVoce(cmbAnnoGest_,
                [&](int i) { return cmbAnnoGest_->itemText(i) == toQt(s.gAnnGest); }));
  cmbDirett_->setCurrentIndex(
      primaVoce(cmbDirett_, [&](int i) { return cmbDirett_->itemData(i).toInt() == s.gCodDiret; }));
  cmbNumPratica_->setCurrentIndex(primaVoce(
      cmbNumPratica_, [&](int i) { return cmbNumPratica_->itemText(i) == toQt(s.gNumPratica); }));
  // With a directive code the labels take the working state's determina; with code 0 the shown
  // dossier's determina is read again through its Click.
  if (s.gCodDiret != 0) {
    LblDet_->setText(toQt(s.gNumDetermina));
    lblDataDet_->setText(toQt(s.gDataDetermina));
  } else {
    cmbNumPratica_Click();
  }
}

std::string Selezion::SceltaCIFAttuale() const { return testo(CmbSceltaGestioneCIF_); }

void Selezion::mostraSceltaGestioneCIF() {
  // This list has no handler connected; the blocker keeps the index choice quiet all the same.
  riempi(CmbSceltaGestioneCIF_, VociSceltaGestioneCIF());
  {
    const QSignalBlocker blocco(CmbSceltaGestioneCIF_);
    CmbSceltaGestioneCIF_->setCurrentIndex(
        IndiceSceltaGestioneCIF(stato().gSceltaForfaitOperatore));
  }
  // The text shown at this point is what EseguiVariazioneSceltaCIF later passes as the starting
  // choice.
  SceltaCIFIniziale_ = testo(CmbSceltaGestioneCIF_);
}

void Selezion::caricaAnniGestione() {
  riempi(cmbAnnoGest_, CaricaAnniGestione());
  // Called directly because riempi blocked the signal; this fills the directives even when there
  // are no years.
  cmbAnnoGest_Click();
}

void Selezion::cmbAnnoGest_Click() {
  intercetta([this] {
    lblAnnoFormativo_->setText(toQt(AnnoFormativoDi(testo(cmbAnnoGest_))));
    caricaDirettive();
  });
}

void Selezion::caricaDirettive() {
  std::vector<std::string> voci;
  std::vector<int> codici;
  // Texts and codes are kept in parallel, so each directive entry carries its code as item data.
  for (const VoceDirettiva& voce : CaricaDirettive(testo(cmbAnnoGest_))) {
    voci.push_back(voce.testo);
    codici.push_back(voce.codice);
  }
  riempi(cmbDirett_, voci, codici);
  cmbDirett_Click();
}

void Selezion::cmbDirett_Click() {
  intercetta([this] { caricaPratiche(); });
}

void Selezion::caricaPratiche() {
  // The dossiers depend on the year text and the directive code, which is 0 when no directive is
  // selected.
  riempi(cmbNumPratica_, CaricaPratiche(testo(cmbAnnoGest_), cmbDirett_->currentData().toInt()));
  cmbNumPratica_Click();
}

void Selezion::cmbNumPratica_Click() {
  intercetta([this] {
    leggiDetermina();
    lblSceltaForfaitPratica_->setText(toQt(MostraGestioneCIFPratica(
        testo(cmbNumPratica_), cmbDirett_->currentData().toInt(), testo(cmbAnnoGest_))));
  });
}

void Selezion::leggiDetermina() {
  const Determina determina =
      LeggiDetermina(testo(cmbAnnoGest_), cmbDirett_->currentData().toInt(), testo(cmbNumPratica_));
  LblDet_->setText(toQt(determina.numero));
  lblDataDet_->setText(toQt(determina.data));
}

// Any index other than 0 sets "EURO".
void Selezion::OptValuta_Click(int Index) { stato().gValuta = Index == 0 ? "LIRE" : "EURO"; }

void Selezion::cmdAiuto_Click() { MostraAiuto(ArgomentoAiutoSelezione); }

// While the CIF change runs, Annulla cancels its request in flight and the window stays:
// the change ends as after any failed request.
void Selezion::cmdAnnul_Click() {
  if (InetVariazione_) {
    AnnullaRichiestaInCorso(*InetVariazione_);
    return;
  }
  // When the window was called from the statement, the statement is told which window it is
  // returning from.
  if (ChiamatoDaRendiconto()) stato().gFormRitorno = "SELEZION";
  unload();
}

// While the CIF change runs, the choice is still being applied: a second Conferma (or the
// codes' button, which applies it too) would start another change inside this one.
void Selezion::cmdConfer_Click() {
  if (InetVariazione_) return;
  // The window closes only when the selection was accepted.
  if (ApplicaSelezione()) unload();
}

// The list of codes is always the working dossier's: a different dossier in the list is
// applied first. The window stays open, also when the dossier was refused.
void Selezion::cmdCUP_Click() {
  if (InetVariazione_) return;
  // Only the dossier number is compared, so a different year or directive with the same number is
  // not applied before the codes are shown.
  if (testo(cmbNumPratica_) != stato().gNumPratica) ApplicaSelezione();
  reports::MostraCodiciCUP();
}

SceltaPratica Selezion::sceltaCorrente() const {
  // The year text, the directive code (0 when none) and the dossier text.
  return {testo(cmbAnnoGest_), cmbDirett_->currentData().toInt(), testo(cmbNumPratica_)};
}

bool Selezion::ApplicaSelezione() {
  return vordan::ApplicaSelezione(sceltaCorrente(), [this] { aggiornaGestioneCIFDopoSelezione(); });
}

void Selezion::aggiornaGestioneCIFDopoSelezione() {
  // The list is enabled in onLoad only when EsistonoPraticheObbligoScelta answers true; otherwise
  // no change runs and the caption is emptied.
  if (!CmbSceltaGestioneCIF_->isEnabled()) {
    lblSceltaForfaitPratica_->clear();
    return;
  }
  EseguiVariazioneSceltaCIF();
  // "S" shows the flat-rate caption; any other value shows the itemised one.
  lblSceltaForfaitPratica_->setText(stato().gSceltaForfaitPratica == "S" ? DidascaliaCIFForfait
                                                                         : DidascaliaCIFPuntuale);
}

// The change of the operator's CIF mode chosen in the list, aligned with the central
// archive through a transfer control and identity page of its own, alive for this one
// change and reachable by the window's ways out while it runs.
void Selezion::EseguiVariazioneSceltaCIF() {
  // The control and the page are owned by this call and destroyed when it returns.
  const auto Inet = NuovoControlloTrasferimento();
  const auto WebBrowser1 = NuovaPaginaIdentita();
  StatoRichiesta risposta;
  cif::FinestraRichiesta finestra{cif::FinestraCif::Selezion, *Inet, *WebBrowser1, risposta};
  // The pointer is set before the change starts and reset on both normal and exceptional exits, so
  // the window's ways out never reach a destroyed control.
  InetVariazione_ = Inet.get();
  try {
    cif::EseguiVariazioneSceltaCIF(finestra, SceltaCIFAttuale(), SceltaCIFIniziale());
  } catch (...) {
    InetVariazione_ = nullptr;
    throw;
  }
  InetVariazione_ = nullptr;
}

void Selezion::onUnload(bool& cancel) {
  // Closing while a CIF change runs cancels its request and keeps the window open.
  if (!InetVariazione_) return;
  AnnullaRichiestaInCorso(*InetVariazione_);
  cancel = true;
}

void Selezion::Inet_StateChanged(int State, const ControlloInetSelezion& Inet) {
  // Each state of the transfer control is passed on with a hint about the proxy settings to add to
  // its message.
  AggiornaRispostaTrasferimento(
      risposta_, State, Inet,
      "\r\nProvare a cambiare le impostazioni del server Proxy da PROPRIETA' di INTERNET "
      "EXPLORER");
}

}  // namespace vordan
