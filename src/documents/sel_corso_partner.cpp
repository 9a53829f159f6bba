// The partner picker window.
#include "documents/sel_corso_partner.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/aiuto.h"
#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"

namespace vordan::documents {

namespace {
// The help topic of both the form's own help and the "?" button.
constexpr long AiutoPartner = 30700;
}

SelCorsoPartner::SelCorsoPartner(db::Connection& connessione, QWidget* genitore)
    : FormConAiuto("SelCorsoPartner", AiutoPartner, genitore), connessione_(connessione) {
  using namespace forms;
  setWindowTitle(toQt("Elenco Partner"));
  auto* layout = new QVBoxLayout(this);
  auto* criteri = newGroupBox(this, "frameCriteri", " Criteri Selezionati ");
  auto* layoutCriteri = new QVBoxLayout(criteri);
  // These header labels are created without text; onActivate fills them from the working state
  // after each load.
  for (const char* nome : {"lblDirettiva", "lblNumPratica", "lblNumDetermina", "lblDataDetermina",
                           "lblAnnoFormativo"}) {
    layoutCriteri->addWidget(newLabel(criteri, nome));
  }
  layout->addWidget(criteri);
  layout->addWidget(newLabel(this, "lblAttivita", "Attività formativa"));
  cmbCorsi_ = newComboBox(this, "cmbCorsi");
  layout->addWidget(cmbCorsi_);
  grdPartner_ = newGrid(this, "GrdPartnerCorsi");
  grdPartner_->setColumnCount(2);
  grdPartner_->setHorizontalHeaderLabels({toQt("CodFiscale"), toQt("Denominazione")});
  grdPartner_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(grdPartner_);
  auto* nota1 = newLabel(this, "lblNota1",
                         "(Al fine di ridurre le possibilità di errore i partner vengono "
                         "visualizzati a livello di attività).");
  auto* nota2 = newLabel(this, "lblNota2",
                         "ATTENZIONE: le quote parte potranno essere inserite solo sulle attività "
                         "associate al Partner selezionato.");
  nota1->setWordWrap(true);
  nota2->setWordWrap(true);
  layout->addWidget(nota1);
  layout->addWidget(nota2);
  auto* sele = newButton(this, "cmdSele2", "Conferma");
  auto* esci = newButton(this, "cmdEsci2", "Annulla");
  auto* aiuto = newButton(this, "cmdAiuto", "?");
  layout->addWidget(sele);
  layout->addWidget(esci);
  layout->addWidget(aiuto);
  // QComboBox::activated fires only on a user's choice, so the setCurrentIndex(-1) in
  // CaricaComboCorsi loads no partners by itself.
  connect(cmbCorsi_, &QComboBox::activated, this, [this](int posizione) { scegliAttivita(posizione); });
  connect(sele, &QPushButton::clicked, this, [this] { conferma(); });
  connect(esci, &QPushButton::clicked, this, [this] { annulla(); });
  connect(aiuto, &QPushButton::clicked, this, [] { MostraAiuto(AiutoPartner); });
}

// Each load starts a fresh pick: with elencoCaricato_ false, conferma refuses until an activity is
// chosen, and with scelta_ emptied, a window closed any other way reports no partner.
void SelCorsoPartner::onLoad() {
  elencoCaricato_ = false;
  partner_.clear();
  scelta_ = {};
  grdPartner_->setRowCount(0);
  CaricaComboCorsi();
  // The header is refreshed on the next activation only, not on every later one.
  aggiornaIntestazione_ = true;
}

void SelCorsoPartner::onActivate() {
  if (aggiornaIntestazione_) {
    aggiornaIntestazione_ = false;
    const StatoGlobale& s = stato();
    control<QLabel>("lblAnnoFormativo")->setText(forms::toQt(s.gAnnoFormativo));
    control<QLabel>("lblDirettiva")->setText(QString::number(s.gCodDiret));
    control<QLabel>("lblNumPratica")->setText(forms::toQt(s.gNumPratica));
    control<QLabel>("lblNumDetermina")->setText(forms::toQt(s.gNumDetermina));
    control<QLabel>("lblDataDetermina")->setText(forms::toQt(s.gDataDetermina));
  }
  // On each activation the hourglass is turned off and the focus goes to Conferma.
  forms::runTime().setHourglass(false);
  control<QPushButton>("cmdSele2")->setFocus();
}

void SelCorsoPartner::onUnload(bool& cancel) {
  (void)cancel;
  // Every closing leaves this marker, whether by confirm, confirmed cancel or the window itself;
  // cancel is never set, so a close is never refused.
  stato().gFormRitorno = "SELCORSOPARTNER";
}

void SelCorsoPartner::CaricaComboCorsi() {
  attivita_ = CaricaAttivitaPartner(connessione_, stato().gNumPratica, stato().gTipoAttRendiconto);
  cmbCorsi_->clear();
  for (const AttivitaPartner& a : attivita_) cmbCorsi_->addItem(forms::toQt(a.voce));
  // With index -1 no activity shows as chosen, and the grid stays empty until the user picks one.
  cmbCorsi_->setCurrentIndex(-1);
}

void SelCorsoPartner::scegliAttivita(int posizione) {
  // A position of -1 or past the loaded activities is ignored.
  if (posizione < 0 || static_cast<std::size_t>(posizione) >= attivita_.size()) return;
  // The hourglass shows while the partners load.
  forms::ScopedHourglass clessidra;
  // The tooltip repeats the chosen activity's full text.
  cmbCorsi_->setToolTip(cmbCorsi_->itemText(posizione));
  attivitaCorrente_ = attivita_[static_cast<std::size_t>(posizione)].idAttivita;
  CaricaGrigliaPartner();
}

void SelCorsoPartner::CaricaGrigliaPartner() {
  partner_ = PartnerDellAttivita(connessione_, attivitaCorrente_);
  // Set even when the activity has no partners, so conferma can tell "no activity chosen" from "an
  // activity with no partners".
  elencoCaricato_ = true;
  grdPartner_->setRowCount(static_cast<int>(partner_.size()));
  for (std::size_t riga = 0; riga < partner_.size(); ++riga) {
    grdPartner_->setItem(static_cast<int>(riga), 0,
                         new QTableWidgetItem(forms::toQt(partner_[riga].codFiscale)));
    grdPartner_->setItem(static_cast<int>(riga), 1,
                         new QTableWidgetItem(forms::toQt(partner_[riga].denominazione)));
  }
  forms::fitColumns(grdPartner_);
  forms::widenToColumns(grdPartner_);
  // The first row is preselected, so Conferma without a click takes it.
  if (!partner_.empty()) grdPartner_->setCurrentCell(0, 0);
}

void SelCorsoPartner::conferma() {
  // Cleared first, so any refusal below leaves no partner as chosen.
  scelta_ = {};
  const auto scegliDallElenco = [this] {
    forms::runTime().message("Selezionare un partner dall'elenco", forms::Buttons::OK,
                             forms::Icon::Critical, "Attività Formative");
    grdPartner_->setFocus();
  };
  if (!elencoCaricato_) {
    scegliDallElenco();
    return;
  }
  // Here the focus is not moved to the grid, unlike the other refusals.
  if (partner_.empty()) {
    forms::runTime().message("Nessuna attività formativa da selezionare.", forms::Buttons::OK,
                             forms::Icon::Critical, "Attività Formative");
    return;
  }
  // With no current row the first is taken; partner_ is not empty here, so row 0 exists.
  const int riga = grdPartner_->currentRow() < 0 ? 0 : grdPartner_->currentRow();
  const Partner& p = partner_[static_cast<std::size_t>(riga)];
  // A partner without a tax code counts as no choice.
  if (p.codFiscale.empty()) {
    scegliDallElenco();
    return;
  }
  scelta_ = p;
  // unload runs onUnload, which sets gFormRitorno.
  unload();
}

void SelCorsoPartner::annulla() {
  // Only Yes cancels; any other answer keeps the window open with its activity and grid.
  if (forms::runTime().message("Confermi annullamento operazione ? ", forms::Buttons::YesNo,
                               forms::Icon::None, "Inserimento Quota Parte") != forms::Answer::Yes) {
    return;
  }
  // scelta_ stays empty on this path, so the caller sees both the "ANNULLA" outcome and no
  // partner.
  stato().gEsitoScelta = "ANNULLA";
  unload();
}

}  // namespace vordan::documents
