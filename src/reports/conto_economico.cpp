// The expense grouping view.
#include "reports/conto_economico.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/aiuto.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"

namespace vordan::reports {

namespace {

constexpr long AiutoContoEconomico = 2823;

// Moves a selector to its empty entry, when it holds any. The selectors answer the user's
// choices only (QComboBox::activated), so a move made here runs no other handler.
void azzera(QComboBox* selettore) {
  if (selettore->count() > 0) selettore->setCurrentIndex(0);
}

// The first character of an entry (a group letter), whole even when it is not ASCII.
std::string primoCarattere(const std::string& testo) {
  if (testo.empty()) return {};
  std::size_t lunghezza = 1;
  while (lunghezza < testo.size() &&
         (static_cast<unsigned char>(testo[lunghezza]) & 0xC0) == 0x80) {
    ++lunghezza;
  }
  return testo.substr(0, lunghezza);
}

}  // namespace

void MostraContoEconomico() {
  ContoEconomico finestra(connessione());
  forms::runTime().showModal(finestra);
}

ContoEconomico::ContoEconomico(db::Connection& connessione, QWidget* genitore)
    : FormConAiuto("ContoEconomico", AiutoContoEconomico, genitore), connessione_(connessione) {
  using namespace forms;
  setWindowTitle(toQt("Criteri di raggruppamento delle spese"));
  auto* layout = new QVBoxLayout(this);
  auto* cornice = newGroupBox(this, "Frame1");
  auto* griglia = new QGridLayout(cornice);
  cmbVoce_ = newComboBox(cornice, "CmbVocediSpesa");
  cmbSottoVoce_ = newComboBox(cornice, "cmbSottoVocediSpesa");
  cmbGruppo_ = newComboBox(cornice, "cmbGruppo");
  griglia->addWidget(newLabel(cornice, "lblGruppo", "gruppo"), 0, 0);
  griglia->addWidget(cmbGruppo_, 0, 1);
  griglia->addWidget(newLabel(cornice, "lblVocediSpesa", "Voce di Spesa"), 1, 0);
  griglia->addWidget(cmbVoce_, 1, 1);
  griglia->addWidget(newLabel(cornice, "lblSottoVocediSpesa", "Sotto-Voce di Spesa"), 2, 0);
  griglia->addWidget(cmbSottoVoce_, 2, 1);
  lstSottovoci_ = newControl<QListWidget>(cornice, "lstSottovoci");
  lstSottovoci_->setMinimumWidth(520);
  griglia->addWidget(lstSottovoci_, 3, 0, 1, 2);
  layout->addWidget(cornice);
  auto* esci = newButton(this, "cmdAnnul", "Esci");
  auto* aiuto = newButton(this, "cmdAiuto", "?");
  layout->addWidget(esci);
  layout->addWidget(aiuto);
  connect(cmbGruppo_, &QComboBox::activated, this, [this](int) { gruppoScelto(); });
  connect(cmbVoce_, &QComboBox::activated, this, [this](int) { voceScelta(); });
  connect(cmbSottoVoce_, &QComboBox::activated, this, [this](int) { sottoVoceScelta(); });
  connect(esci, &QPushButton::clicked, this, [this] { unload(); });
  connect(aiuto, &QPushButton::clicked, this, [] { MostraAiuto(AiutoContoEconomico); });
}

void ContoEconomico::onActivate() {
  criteri_ = {};
  CaricaVociSpesa();
  CaricaGruppi();
  // The group selector now stands on its empty entry, as if the user had chosen it: the
  // sub-item selector is emptied and the list shows every grouped sub-item.
  gruppoScelto();
}

void ContoEconomico::CaricaVociSpesa() {
  MsgDebug("adeguare alla presenza della nuova voce CIF 'q'");
  cmbVoce_->clear();
  for (const std::string& voce : VociSelezionabili()) cmbVoce_->addItem(forms::toQt(voce));
  cmbVoce_->setCurrentIndex(0);
}

void ContoEconomico::CaricaGruppi() {
  cmbVoce_->setToolTip(cmbVoce_->currentText());
  cmbGruppo_->clear();
  cmbGruppo_->addItem(QString());
  for (const VoceElenco& gruppo : GruppiSpesa(connessione_)) {
    cmbGruppo_->addItem(forms::toQt(gruppo.testo), forms::toQt(gruppo.chiave));
  }
  cmbGruppo_->setCurrentIndex(0);
}

void ContoEconomico::CaricaSottoVociSpesa() {
  cmbVoce_->setToolTip(cmbVoce_->currentText());
  cmbSottoVoce_->clear();
  cmbSottoVoce_->addItem(QString());
  for (const VoceElenco& sottoVoce : SottoVociDellaVoce(connessione_, criteri_.voce)) {
    cmbSottoVoce_->addItem(forms::toQt(sottoVoce.testo), forms::toQt(sottoVoce.chiave));
  }
  cmbSottoVoce_->setCurrentIndex(0);
}

void ContoEconomico::CaricaElencoSottovoci() {
  lstSottovoci_->clear();
  for (const std::string& riga : SottoVociRaggruppate(connessione_, criteri_)) {
    lstSottovoci_->addItem(forms::toQt(riga));
  }
}

void ContoEconomico::gruppoScelto() {
  azzera(cmbVoce_);
  azzera(cmbSottoVoce_);
  cmbSottoVoce_->clear();
  criteri_ = {};
  criteri_.gruppo = primoCarattere(forms::fromQt(cmbGruppo_->currentText()));
  CaricaElencoSottovoci();
}

void ContoEconomico::voceScelta() {
  azzera(cmbSottoVoce_);
  azzera(cmbGruppo_);
  criteri_ = {};
  criteri_.voce = forms::fromQt(cmbVoce_->currentText());
  if (criteri_.voce.empty()) {
    // The sub-items shown belonged to the item just left: none may be chosen without one.
    cmbSottoVoce_->clear();
  } else {
    CaricaSottoVociSpesa();
  }
  CaricaElencoSottovoci();
}

void ContoEconomico::sottoVoceScelta() {
  azzera(cmbGruppo_);
  criteri_.gruppo.clear();
  // The sub-item's own number, kept with its entry: the entry's text is for the eye.
  criteri_.sottoVoce = forms::fromQt(cmbSottoVoce_->currentData().toString());
  CaricaElencoSottovoci();
}

}  // namespace vordan::reports
