// The selection chain of the activity form: activities, CIF years and period, direct or
// indirect costs, items and sub-items, the delegation filter, and the browsing setup.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "cif/documenti_cif.h"
#include "cif/idoneita_cif.h"
#include "cif/scelta_cif.h"
#include "core/cfileini.h"
#include "core/conversioni.h"
#include "core/fatti_pratica.h"
#include "core/record.h"
#include "core/stato_cerca.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/trim.h"
#include "shares/rendicon_form.h"

namespace vordan::shares {

using namespace text;

namespace {

// The text of a column value with its blanks trimmed; the progressive and the grouping are trimmed
// this way in each combo entry.
std::string rifilato(const Variant& v) { return std::string(trimBlanks(TestoOVuoto(v))); }

// The first two characters of an entry, trimmed: the code of an item or sub-item.
std::string codice(const std::string& voce) {
  // At most two characters are kept, so "A1 - Staff" gives "A1" and "B - Rent" gives "B " and then
  // "B" once the blank goes; an empty entry gives an empty code.
  std::string c = voce.substr(0, 2);
  while (!c.empty() && c.back() == ' ') c.pop_back();
  while (!c.empty() && c.front() == ' ') c.erase(c.begin());
  return c;
}

void riempi(QComboBox* c, const std::vector<std::string>& voci) {
  c->clear();
  for (const auto& v : voci) c->addItem(forms::toQt(v));
  // An empty list leaves nothing selected (index -1) rather than a stale entry.
  c->setCurrentIndex(voci.empty() ? -1 : 0);
}

}  // namespace

// Fills the activity combo and ElencoAttivita together, one entry per row, so a combo index is
// also an index into ElencoAttivita; LeggiDatiAttivita relies on that pairing. Each entry joins
// type, progressive, start year, grouping and name with " - ", the separator LeggiDatiAttivita
// later splits on.
void Rendicon::CaricaComboAttivita() {
  const StatoGlobale& s = stato();
  // The list of admitted types is a program-built SQL list; in DEBUG every type is listed.
  std::string sql =
      "SELECT IdAttivita, TipoAttivita, ProgrAttivita, AnnoInizio, ProgrAccorp, DenCorso "
      "FROM Corsi WHERE NumPratica = ?1";
  // The type list is appended as raw SQL text, not bound, so it has to arrive as a complete
  // parenthesised list.
  if (s.gRigaComando != "DEBUG") sql += " AND TipoAttivita IN " + s.gTipoAttRendiconto;
  sql += " ORDER BY ProgrAttivita, AnnoInizio, ProgrAccorp";
  auto st = connessione().prepare(sql);
  st.bindAll({s.gNumPratica});
  cmbCorsiBox->clear();
  ElencoAttivita.clear();
  while (st.step()) {
    const std::string voce = TestoOVuoto(st.column(1)) + " - " + rifilato(st.column(2)) + " - " +
                             TestoOVuoto(st.column(3)) + " - " + rifilato(st.column(4)) + " - " +
                             TestoOVuoto(st.column(5));
    cmbCorsiBox->addItem(forms::toQt(voce));
    // The id is kept beside the combo text because the text does not carry it.
    ElencoAttivita.push_back({static_cast<long>(st.column(0).number()), TestoOVuoto(st.column(5))});
  }
}

// Reloads in this order: the activity's data into the search state first, because the item codes,
// share list, subtotals and summary that follow read it. CodQuotaCorrente is cleared before the
// share list is loaded.
void Rendicon::cmbCorsi_Click() {
  attesa(true);
  lblCombo->setText(cmbCorsiBox->currentText());
  LeggiDatiAttivita();
  LeggiVoceSottovoce();
  CodQuotaCorrente = 0;
  CaricaQuoteVoce();
  MostraSubTotali();
  CaricaRiepilogo();
  const StatoGlobale& s = stato();
  // The CIF option is disabled when the directive has no CIF item or the dossier chose the flat
  // rate ("S"); otherwise it is enabled unless AttivitaSenzaCIF reports the activity.
  if (!LeggiVoceSpesaCIF(s.gCodDiret, s.gAnnGest) || s.gSceltaForfaitPratica == "S")
    optCIFsi->setEnabled(false);
  else
    optCIFsi->setEnabled(!AttivitaSenzaCIF(statoCerca().gIdAttivita));
  ModoForm = "Navigazione";
  attesa(false);
}

void Rendicon::LeggiDatiAttivita() {
  const int indice = cmbCorsiBox->currentIndex();
  // An empty combo (-1) or an index past ElencoAttivita leaves the search state untouched.
  if (indice < 0 || indice >= static_cast<int>(ElencoAttivita.size())) return;
  StatoCerca& c = statoCerca();
  const std::string voce = cmbCorsi();
  // Fields 1 to 3 of the entry, as CaricaComboAttivita built it; field 0 is the type. For "C - 12
  // - 2004 - 3 - Name" this gives progressive "12", year "2004" and grouping 3.
  c.gProgrAttivita = EstraiElemento(voce, " - ", 1);
  c.gAnnoInizio = EstraiElemento(voce, " - ", 2);
  // The grouping goes through CDbl and is cast to int, so any fraction is dropped.
  c.gProgrAccorp = static_cast<int>(CDbl(Variant(EstraiElemento(voce, " - ", 3))));
  c.gIdAttivita = ElencoAttivita[static_cast<std::size_t>(indice)].IdAttivita;
  // The LEFT JOIN still returns the activity when it has no matching component, with null
  // component columns.
  auto st = connessione().prepare(
      "SELECT Corsi.TipoAttivita, Corsi.IdCorsoPadre, Componenti.Componente, "
      "Componenti.Denominazione, Componenti.TipoCompo, Componenti.Indirizzo "
      "FROM Corsi LEFT JOIN Componenti ON Componenti.Componente = Corsi.Componente "
      "AND Componenti.Operatore = Corsi.Operatore AND Componenti.GrupOpe = Corsi.GrupOpe "
      "WHERE Corsi.IdAttivita = ?1");
  st.bindAll({c.gIdAttivita});
  // -1 means no parent activity; "-1" is also what the component label shows when there is none.
  long padre = -1;
  std::string numero = "-1", descrizione;
  if (st.step()) {
    // Only a type "I" activity with a non-null IdCorsoPadre gets a parent; any other keeps -1,
    // which disables cmdCorsoPadre.
    if (TestoOVuoto(st.column(0)) == "I" && !st.column(1).isNull())
      padre = static_cast<long>(st.column(1).number());
    if (!st.column(2).isNull()) {
      numero = TestoOVuoto(st.column(2));
      // The name is cut to 35 characters, then the type and the address follow.
      descrizione = TestoOVuoto(st.column(3)).substr(0, 35) + " - " + TestoOVuoto(st.column(4)) +
                    " - " + TestoOVuoto(st.column(5));
    }
  }
  stato().gIdCorsoPadre = padre;
  lblDenComp->setText(forms::toQt(descrizione));
  lblComp->setText(forms::toQt(numero));
  cmdCorsoPadre->setEnabled(padre != -1);
}

void Rendicon::CaricaComboAnnualitaCIF(const std::string& sceltaForfait) {
  StatoGlobale& s = stato();
  // The DISTINCT years of GiustifSede are listed unless the caller passes "S" and
  // LeggiFlagForfaitCIF also holds; in that case the combo holds only "0000", is disabled, and the
  // flat-rate CIF document is created.
  if (sceltaForfait != "S" || !LeggiFlagForfaitCIF(s.gCodDiret, s.gAnnGest)) {
    auto st = connessione().prepare(
        "SELECT DISTINCT AnnualitaCIF FROM GiustifSede ORDER BY AnnualitaCIF");
    cmbAnnualitaCIF->clear();
    while (st.step()) {
      // gAnnualitaCIF is overwritten on every row, so after the loop it holds the last year in
      // sort order, and that year is the one selected.
      s.gAnnualitaCIF = TestoOVuoto(st.column(0));
      cmbAnnualitaCIF->addItem(forms::toQt(s.gAnnualitaCIF));
    }
    // With no rows the previous year is still offered unless it is "0000"; then the combo stays
    // empty and findText gives -1, so nothing is selected.
    if (cmbAnnualitaCIF->count() == 0 && s.gAnnualitaCIF != "0000")
      cmbAnnualitaCIF->addItem(forms::toQt(s.gAnnualitaCIF));
    cmbAnnualitaCIF->setCurrentIndex(cmbAnnualitaCIF->findText(forms::toQt(s.gAnnualitaCIF)));
  } else {
    s.gAnnualitaCIF = "0000";
    riempi(cmbAnnualitaCIF, {"0000"});
    cmbAnnualitaCIF->setEnabled(false);
    CreaGiustificativoForfaitCIF();
  }
}

void Rendicon::MostraPeriodoCIF() {
  StatoGlobale& s = stato();
  // Without an accounting regime the method returns at once, leaving the period boxes and the year
  // combo as they were.
  if (s.gRegimeContabile.empty()) return;
  auto st = connessione().prepare(
      "SELECT PeriodoDal, PeriodoAl FROM RegimeContabile WHERE RegimeCont = ?1 ORDER BY rowid LIMIT 1");
  st.bindAll({s.gRegimeContabile});
  if (st.step()) {
    const std::string anno = s.gAnnualitaCIF;
    const auto numero = parseNumber(anno);
    // The end year is the CIF year, plus one under regime "F": year "2006" under F shows PeriodoAl
    // + "/2007". A year that is not a number is shown unchanged.
    const long annoAl =
        numero ? static_cast<long>(*numero) + (s.gRegimeContabile == "F" ? 1 : 0) : 0;
    MaskEdBoxAl->setText(
        forms::toQt(TestoOVuoto(st.column(1)) + "/" + (numero ? std::to_string(annoAl) : anno)));
    MaskEdBoxDal->setText(forms::toQt(TestoOVuoto(st.column(0))));
  }
  if (!PraticaForfait()) {
    // A real year is selected in the combo, and added first if it is missing. An empty year or
    // "0000" is replaced by LeggiAnnualitaCIFMassima for the dossier, and the combo is left
    // untouched.
    if (s.gAnnualitaCIF != "0000" && !s.gAnnualitaCIF.empty()) {
      int i = cmbAnnualitaCIF->findText(forms::toQt(s.gAnnualitaCIF));
      if (i < 0) {
        cmbAnnualitaCIF->addItem(forms::toQt(s.gAnnualitaCIF));
        i = cmbAnnualitaCIF->count() - 1;
      }
      cmbAnnualitaCIF->setCurrentIndex(i);
    } else {
      s.gAnnualitaCIF = LeggiAnnualitaCIFMassima(s.gNumPratica);
    }
  } else {
    riempi(cmbAnnualitaCIF, {"0000"});
  }
}

void Rendicon::cmbAnnualitaCIF_Click() {
  StatoGlobale& s = stato();
  const std::string scelto = forms::textOf(cmbAnnualitaCIF);
  // Picking the year already stored does nothing. A new year goes into the global state and the
  // INI section, then the period and the share list follow; an empty selection stores "2005".
  if (scelto == s.gAnnualitaCIF) return;
  s.gAnnualitaCIF = scelto.empty() ? "2005" : scelto;
  cFileINI& ini = fileINI();
  ini.setSezione("Versione320");
  ini.Scrivi("AnnualitaCif", s.gAnnualitaCIF);
  MostraPeriodoCIF();
  CaricaQuoteVoce();
}

void Rendicon::optCIF_Click() { CaricaComboVoci(); }

void Rendicon::CaricaComboVoci() {
  const StatoGlobale& s = stato();
  const bool cif = optCIFsi->isChecked();
  auto st = connessione().prepare(
      "SELECT VociSpesa.CodVoceSpesa, VociSpesa.Descrizione FROM VociSpesaDirettiva "
      "INNER JOIN VociSpesa ON VociSpesaDirettiva.CodVoceSpesa = VociSpesa.CodVoceSpesa "
      "WHERE VociSpesaDirettiva.CodDocumento = ?1 AND VociSpesaDirettiva.AnnoGestione = ?2 "
      "AND CostoIndirettoFunzionamento = ?3 ORDER BY VociSpesa.CodVoceSpesa");
  // The CIF option chooses the items: with CIF checked only items flagged "S" in
  // CostoIndirettoFunzionamento, otherwise those flagged "N".
  st.bindAll({s.gCodDiret, s.gAnnGest, cif ? "S" : "N"});
  std::vector<std::string> voci;
  while (st.step()) voci.push_back(TestoOVuoto(st.column(0)) + " - " + TestoOVuoto(st.column(1)));
  const bool forfait = PraticaForfait();
  if (!cif) {
    cmbAnnualitaCIF->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{cmbAnnualitaCIF, lblCIFDal, MaskEdBoxDal,
                                                     lblCIFAl, MaskEdBoxAl, lblCifaForfait})
      w->hide();
  } else {
    cmbAnnualitaCIF->setEnabled(!forfait);
    for (QWidget* w : std::initializer_list<QWidget*>{cmbAnnualitaCIF, lblCIFDal, MaskEdBoxDal,
                                                     lblCIFAl, MaskEdBoxAl})
      w->show();
    if (!forfait && forms::textOf(cmbAnnualitaCIF) == "0000") {
      // "False" is never "S", so this call always reads the year list from GiustifSede.
      CaricaComboAnnualitaCIF("False");
    } else if (forfait) {
      // For a flat-rate dossier the flat-rate label stands in for the year combo and both period
      // boxes.
      lblCifaForfait->show();
      MaskEdBoxDal->hide();
      cmbAnnualitaCIF->hide();
      MaskEdBoxAl->hide();
    }
  }
  riempi(CmbVocediSpesa, voci);
  // No items for the directive and year: two messages are shown, then the program is told to end.
  if (voci.empty()) {
    forms::MsgBox(
        "Per la direttiva selezionata non sono state individuate le Voci di Spesa.\r\n"
        "E' possibile provare ad aggiornare i dati della pratica, riscaricandola. \r\n"
        "Se l'anomalia persiste contattare l'assistenza tecnica riportando questo messaggio.",
        forms::Buttons::OK, forms::Icon::Information,
        "Voci di Spesa non associate alla direttiva.");
    forms::MsgBox(
        "L'applicativo deve essere terminato.\r\n"
        "Al prossimo avvio provare ad aggiornare la pratica o selezionarne una appartenente ad "
        "una diversa direttiva.");
    forms::runTime().endProgram();
  }
  // The sub-items are reloaded for whichever item riempi selected.
  CmbVocediSpesa_Click();
}

void Rendicon::CmbVocediSpesa_Click() {
  attesa(true);
  // The line under the activity combo names the activity: an item leaves it alone.
  const std::string voce = codice(forms::textOf(CmbVocediSpesa));
  std::string sql = "SELECT CodSottoVoceSpesa, Descrizione FROM SottoVociSpesa "
                    "WHERE CodVoceSpesa = ?1";
  // For items "q" and "e" only sub-item 31 is listed.
  if (voce == "q" || voce == "e") sql += " AND CodSottoVoceSpesa = 31";
  sql += " ORDER BY CodSottoVoceSpesa";
  auto st = connessione().prepare(sql);
  st.bindAll({voce});
  std::vector<std::string> sottovoci;
  while (st.step())
    sottovoci.push_back(TestoOVuoto(st.column(0)) + " - " + TestoOVuoto(st.column(1)));
  riempi(cmbSottoVocediSpesa, sottovoci);
  cmbSottoVocediSpesa_Click();
  attesa(false);
}

void Rendicon::cmbSottoVocediSpesa_Click() {
  attesa(true);
  LeggiVoceSottovoce();
  // The item and sub-item codes are read every time. The share list reloads only when no position
  // is being kept, no criteria reload is pending and no insert is under way.
  if (!MantieniPosizione && !stato().gRicaricaCriteri && !InserimentoInCorso) CaricaQuoteVoce();
  attesa(false);
}

// These codes are the first two characters of each entry, trimmed, and are the ones the save hands
// on.
void Rendicon::LeggiVoceSottovoce() {
  CodVoce = codice(forms::textOf(CmbVocediSpesa));
  CodSottoVoce = codice(forms::textOf(cmbSottoVocediSpesa));
}

void Rendicon::IniCmbDelega() { riempi(cmbDelega, {"Tutte", "Delegate", "NON delegate"}); }

// The texts must match IniCmbDelega exactly: "Tutte" clears FiltroDelega, the other two set "S" or
// "N", and any other text leaves it unchanged before the summary reloads.
void Rendicon::cmbDelega_Click() {
  const std::string scelta = forms::textOf(cmbDelega);
  if (scelta == "Tutte")
    FiltroDelega.clear();
  else if (scelta == "Delegate")
    FiltroDelega = "S";
  else if (scelta == "NON delegate")
    FiltroDelega = "N";
  CaricaRiepilogo();
}

// Puts the form back into browsing: amounts are read-only, the delegation box and save/cancel are
// off, and commands and selection combos are on. AbilitaOpzioniCIF runs last, so the year combo
// ends up following the directive's CIF item.
void Rendicon::RipristinaPulsanti() {
  txt_importo->setReadOnly(true);
  txt_importoEuro->setReadOnly(true);
  ChkQPdelegata->setEnabled(false);
  for (QPushButton* b : {Cmd_Cancella, Cmd_Inserzione, Cmd_Modifica, Cmd_Visualiz, cmdSelezion,
                         cmdEsci})
    b->setEnabled(true);
  for (QComboBox* c : {cmbCorsiBox, CmbVocediSpesa, cmbSottoVocediSpesa}) c->setEnabled(true);
  cmd_salva->setEnabled(false);
  cmd_Annulla->setEnabled(false);
  ImpostaNavigazione(true);
  AbilitaOpzioniCIF();
}

// Both CIF options back on, the CIF one (with the year) only when the directive has a CIF
// item; without one the year and period boxes go away.
void Rendicon::AbilitaOpzioniCIF() {
  optCIFno->setEnabled(true);
  const StatoGlobale& s = stato();
  // The CIF item is looked up again on each call rather than cached.
  const bool cif = LeggiVoceSpesaCIF(s.gCodDiret, s.gAnnGest);
  optCIFsi->setEnabled(cif);
  cmbAnnualitaCIF->setEnabled(cif);
  if (!cif)
    for (QWidget* w : std::initializer_list<QWidget*>{lblCIFDal, MaskEdBoxDal, cmbAnnualitaCIF,
                                                     lblCIFAl, MaskEdBoxAl})
      w->hide();
}

bool Rendicon::VerificaVoceCIFSelezionata() const {
  const std::string voce = forms::textOf(CmbVocediSpesa);
  const auto sotto = parseNumber(codice(forms::textOf(cmbSottoVocediSpesa)));
  // Only the first character of the item is compared with VoceCIF. An item "C1 - ..." with VoceCIF
  // "C9" and sub-item "5 - ..." matches when SottoVoceCIF is 5; an unparsable sub-item never
  // matches.
  return !voce.empty() && !VoceCIF.empty() && voce.substr(0, 1) == VoceCIF.substr(0, 1) &&
         sotto && static_cast<int>(*sotto) == SottoVoceCIF;
}

}  // namespace vordan::shares
