// The form by document: loading, activation, the item lists and the button configurations.
#include "shares/rendicon_r.h"
#include "shares/intestazione_pratica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "core/connessioni.h"
#include "core/resoconti.h"
#include "core/importi_quota.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/trim.h"
#include "shares/rendicon_r_form.h"

namespace vordan::shares {

using text::CStr;

namespace {

// The code of an item or sub-item entry: its first two characters, trimmed.
std::string codiceVoce(const QComboBox* lista) {
  // Entries are built as code - description, so the first two characters hold the code: 12 - X
  // gives 12, 7 - X gives 7 once the blank is trimmed, and a list with no selection gives an empty
  // code.
  return std::string(text::trimBlanks(forms::fromQt(lista->currentText().left(2))));
}

}  // namespace

// Each getter returns the current text of its header label as a std::string.
std::string RendiconR::lblProgrGiustificativo() const { return forms::fromQt(lblProgrGiustificativo_->text()); }
std::string RendiconR::lblCodTipo() const { return forms::fromQt(lblCodTipo_->text()); }
std::string RendiconR::lblTipo() const { return forms::fromQt(lblTipo_->text()); }
std::string RendiconR::lblDescr() const { return forms::fromQt(lblDescr_->text()); }
std::string RendiconR::lblData() const { return forms::fromQt(lblData_->text()); }

// Copies the chosen activity's fields into the share frame labels; the remaining-share boxes
// change only when the choice carries a remainder, and otherwise keep their text.
void RendiconR::riceviAttivita(const AttivitaSceltaQP& a) {
  lblIdAttivita->setText(forms::toQt(a.lblIdAttivita));
  lblProgrAttivita->setText(forms::toQt(a.lblProgrAttivita));
  lblAnnoInizio->setText(forms::toQt(a.lblAnnoInizio));
  lblAccorp->setText(forms::toQt(a.lblAccorp));
  lblQualiCap->setText(forms::toQt(a.lblQualiCap));
  lblCompo->setText(forms::toQt(a.lblCompo));
  lblDenCompo->setText(forms::toQt(a.lblDenCompo));
  if (a.rimanenza) {
    txt_QuotaRimanente->setText(forms::toQt(a.rimanenza->txt_QuotaRimanente));
    txt_QuotaRimanenteEuro->setText(forms::toQt(a.rimanenza->txt_QuotaRimanenteEuro));
  }
}

// Prepares the form once: with currency LIRE the euro boxes are greyed, with EURO the lire ones
// are, and any other value leaves the backgrounds alone.
void RendiconR::onLoad() {
  auto& s = stato();
  Fr_Riepilogo->hide();
  const QColor grigio(224, 224, 224);
  const QColor finestra = palette().color(QPalette::Base);
  const bool lire = s.gValuta == "LIRE";
  if (lire || s.gValuta == "EURO") {
    for (QLineEdit* b : {txt_importo, txt_QuotaRimanente, txt_Tot}) forms::setFixedBackground(b, lire ? finestra : grigio);
    for (QLineEdit* b : {txt_importoEuro, txt_QuotaRimanenteEuro, txt_TotEuro})
      forms::setFixedBackground(b, lire ? grigio : finestra);
  }
  Panel_Attesa->show();
  // DoEvents lets the wait panel paint before the slow loads.
  forms::DoEvents();
  PulsantiAbilitati();
  // These labels are hidden when gDirettivaMultiop is set.
  for (const char* nome : {"Label34", "lblCompo", "lblDenCompo", "Shape15", "Shape19"})
    control<QLabel>(nome)->setVisible(!s.gDirettivaMultiop);
  // The flag must be set before caricaVoci: selecting the first item fires CmbVocediSpesa_Click,
  // which then fills the sub-items but does not load shares, leaving that to onActivate.
  s.gRicaricaCriteri = true;
  s.gFormRitorno.clear();
  s.gEsitoScelta.clear();
  lblProgrGiustificativo_->clear();
  caricaVoci();
  // The amount boxes stay read-only until a command unlocks them.
  txt_importo->setReadOnly(true);
  txt_importoEuro->setReadOnly(true);
  InserimentoInCorso = false;
  ModoForm.clear();
  txtCodGiustificativo->clear();
  ChkQPdelegata->setEnabled(false);
}

// The working directive's direct-cost items; selecting the first one fills the sub-items.
void RendiconR::caricaVoci() {
  const auto& s = stato();
  {
    // With signals blocked, clearing and refilling fire no click per entry; the index is parked at
    // -1 so that selecting entry 0 after the block is a real change and fires exactly one click.
    const QSignalBlocker blocco(CmbVocediSpesa);
    CmbVocediSpesa->clear();
    auto st = connessione().prepare(
        "SELECT VociSpesa.CodVoceSpesa, VociSpesa.Descrizione FROM VociSpesaDirettiva "
        "INNER JOIN VociSpesa ON VociSpesaDirettiva.CodVoceSpesa = VociSpesa.CodVoceSpesa "
        "WHERE VociSpesaDirettiva.CodDocumento = ?1 AND VociSpesaDirettiva.AnnoGestione = ?2 "
        "AND VociSpesaDirettiva.CostoIndirettoFunzionamento = 'N' ORDER BY VociSpesa.CodVoceSpesa");
    // Only items bound to gCodDiret and gAnnGest and not flagged as indirect cost are listed.
    st.bindAll({s.gCodDiret, s.gAnnGest});
    while (st.step())
      CmbVocediSpesa->addItem(forms::toQt(CStr(st.column(0)) + " - " + CStr(st.column(1))));
    CmbVocediSpesa->setCurrentIndex(-1);
  }
  // A directive without direct-cost items leaves both lists empty.
  if (CmbVocediSpesa->count() > 0) CmbVocediSpesa->setCurrentIndex(0);
}

// Reloads only when gRicaricaCriteri is set, as after onLoad or the criteria command, and clears
// it first; the return from the picker is handled on every activation.
void RendiconR::onActivate() {
  auto& s = stato();
  MsgDebug(
      "La navigazione non deve essere attiva perchè per uno stesso giustificativo, corso, voce "
      "spesa e sottovoce, può esistere una sola quota parte");
  Panel_Attesa->show();
  forms::DoEvents();
  if (s.gRicaricaCriteri) {
    s.gRicaricaCriteri = false;
    s.gIdAttivitaScelta = -1;
    NascondiDidascalie();
    ScriviIntestazionePratica(*this);
    CaricaPrimoGiustificativo();
    // The item codes are read from the lists before CaricaQuoteVoce, whose query binds them.
    LeggiVoceSottovoce();
    CaricaQuoteVoce();
    MostraSubTotali();
    CaricaRiepilogo();
    ModoForm = "Navigazione";
  }
  forms::runTime().setHourglass(false);
  Panel_Attesa->hide();
  RitornoDalPicker("SELCORSOQP", *txt_importo, [this] { cmd_Annulla_Click(); });
}

// Enables only the three side commands; every other command keeps its state.
void RendiconR::PulsantiAbilitati() {
  cmdSelezion->setEnabled(true);
  cmdAiuto->setEnabled(true);
  cmdEsci->setEnabled(true);
}

// Back to browsing: the amounts are locked, the share commands and lists are enabled, and save and
// cancel are disabled.
void RendiconR::RipristinaPulsanti() {
  txt_importo->setReadOnly(true);
  txt_importoEuro->setReadOnly(true);
  for (QWidget* w : std::initializer_list<QWidget*>{cmdSelGiustif, Picture3, Cmd_Cancella,
                                                    Cmd_Inserzione, Cmd_Modifica, Cmd_Visualiz})
    w->setEnabled(true);
  cmd_salva->setEnabled(false);
  cmd_Annulla->setEnabled(false);
  ChkQPdelegata->setEnabled(false);
  cmdSelezion->setEnabled(true);
  cmdEsci->setEnabled(true);
  ImpostaNavigazione(true);
}

void RendiconR::ImpostaNavigazione(bool abilita) {
  for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast}) b->setEnabled(abilita);
}

void RendiconR::LeggiVoceSottovoce() {
  CodVoce = codiceVoce(CmbVocediSpesa);
  CodSottoVoce = codiceVoce(cmbSottoVocediSpesa);
}

void RendiconR::NascondiDidascalie() {
  for (QLabel* l : {lblImposta, lblAiuto, lblEsci}) l->hide();
}

// True only when a row exists and its flag is exactly S; no row or a Null flag gives false.
bool RendiconR::VerificaVoceCostoIndiretto() const {
  auto st = connessione().prepare(
      "SELECT CostoIndirettoFunzionamento FROM VociSpesaDirettiva WHERE CodDocumento = ?1 AND "
      "AnnoGestione = ?2 AND CodVoceSpesa = ?3");
  st.bindAll({stato().gCodDiret, stato().gAnnGest, CodVoce});
  return st.step() && !st.column(0).isNull() && CStr(st.column(0)) == "S";
}

void RendiconR::CmbVocediSpesa_Click() {
  forms::ScopedHourglass clessidra;
  Panel_Attesa->show();
  forms::DoEvents();
  CmbVocediSpesa->setToolTip(CmbVocediSpesa->currentText());
  {
    // The refill is blocked as in caricaVoci; selecting the first sub-item afterwards fires
    // cmbSottoVocediSpesa_Click, which reads the codes and may load the shares itself. An item
    // without sub-items leaves CodSottoVoce empty, which binds Null and finds no share.
    const QSignalBlocker blocco(cmbSottoVocediSpesa);
    cmbSottoVocediSpesa->clear();
    auto st = connessione().prepare(
        "SELECT CodSottoVoceSpesa, Descrizione FROM SottoVociSpesa WHERE CodVoceSpesa = ?1 "
        "ORDER BY CodSottoVoceSpesa");
    st.bindAll({codiceVoce(CmbVocediSpesa)});
    while (st.step())
      cmbSottoVocediSpesa->addItem(forms::toQt(CStr(st.column(0)) + " - " + CStr(st.column(1))));
    cmbSottoVocediSpesa->setCurrentIndex(-1);
  }
  if (cmbSottoVocediSpesa->count() > 0) cmbSottoVocediSpesa->setCurrentIndex(0);
  LeggiVoceSottovoce();
  // Shares are reloaded only outside a criteria reload, which onActivate carries out in full, and
  // outside an insertion, whose frame would otherwise be repainted.
  if (!stato().gRicaricaCriteri && !InserimentoInCorso) CaricaQuoteVoce();
  Panel_Attesa->hide();
}

void RendiconR::cmbSottoVocediSpesa_Click() {
  forms::ScopedHourglass clessidra;
  Panel_Attesa->show();
  forms::DoEvents();
  cmbSottoVocediSpesa->setToolTip(cmbSottoVocediSpesa->currentText());
  LeggiVoceSottovoce();
  if (!stato().gRicaricaCriteri && !InserimentoInCorso) CaricaQuoteVoce();
  Panel_Attesa->hide();
}

// The form lives only for the modal run.
void MostraRendiconR() {
  RendiconR finestra;
  forms::runTime().showModal(finestra);
}

}  // namespace vordan::shares
