// The head-office share window's commands: new (through the document picker), modify,
// cancel, save, delete, the return from the summary, the list filter and the print. The
// rules and their messages are the logic's; the window gathers its boxes and acts on the
// answer (focus, state, lists).
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include "cif/elenco_quote_sede.h"
#include "cif/frm_filtro.h"
#include "cif/rendicon_cif_sede.h"
#include "cif/salva_quota_sede.h"
#include "cif/stampa_quote_sede.h"
#include "core/conversioni.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/command_icon.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"

namespace vordan::cif {

namespace {

// Reads the box as a number; an empty or unreadable box counts as 0.0, so the amounts below never
// fail on bad text.
double numeroBox(const QLineEdit* b) { return text::parseNumber(forms::textOf(b)).value_or(0.0); }

// Takes the text of the entry at a remembered index and passes it through CodiceVoceLista. This is
// how the save learns the item and sub-item codes shown before a change.
std::string codiceVoceAllIndice(const QComboBox* c, int indice) {
  return CodiceVoceLista(forms::fromQt(c->itemText(indice)));
}

// The combo's entry with exactly that text; false when it has none.
bool selezionaTesto(QComboBox* c, const std::string& voce) {
  // findText gives -1 when no entry matches. In that case the combo keeps its current selection
  // and the caller learns it through the false result.
  const int i = c->findText(forms::toQt(voce), Qt::MatchExactly);
  if (i < 0) return false;
  c->setCurrentIndex(i);
  return true;
}

// Shown when the return from the summary cannot select the share's item or sub-item in the combos.
constexpr const char* MsgSelezioneNonEffettuata =
    "Per poter utilizzare la funzione di selezione occorre che la Voce di Spesa della quota "
    "parte selezionata rientri tra quelle contenute nell'elenco attivo.";

}  // namespace

// Navigation state, the opposite of statoModifica: the amounts are read-only, the list commands
// and the year combo are on, save and cancel are off, and the exit button is enabled with the
// close icon.
void RendiconCIFsede::AbilitaNavigazione() {
  txt_importo->setReadOnly(true);
  txt_importoEuro->setReadOnly(true);
  Picture3->setEnabled(true);
  for (QPushButton* b : {Cmd_Cancella, Cmd_Inserzione, Cmd_Modifica, Cmd_Visualiz})
    b->setEnabled(true);
  cmd_salva->setEnabled(false);
  cmd_Annulla->setEnabled(false);
  cmbAnnualitaCIF->setEnabled(true);
  cmdEsci->setEnabled(true);
  cmdEsci->setIcon(forms::standardIconFor(cmdEsci, QStyle::SP_DialogCloseButton));
}

// The commands while a share is entered (`inserimento`) or changed.
void RendiconCIFsede::statoModifica(bool inserimento) {
  // The list commands and exit are disabled until save or cancel brings back navigation. The year
  // combo is enabled only for an insertion, and Picture3 is enabled only then; a modify leaves
  // Picture3 as it was.
  for (QPushButton* b : {Cmd_Cancella, Cmd_Inserzione, Cmd_Modifica, Cmd_Visualiz})
    b->setEnabled(false);
  cmd_salva->setEnabled(true);
  cmd_Annulla->setEnabled(true);
  cmdEsci->setEnabled(false);
  cmdEsci->setIcon(forms::standardIconFor(cmdEsci, QStyle::SP_DialogCancelButton));
  cmbAnnualitaCIF->setEnabled(inserimento);
  if (inserimento) Picture3->setEnabled(true);
}

// The global currency decides which amount box is editable. With LIRE the lire box is editable and
// the euro box read-only. With EURO the euro box is editable, while the lire box and both
// remaining-share boxes are disabled. Any other value leaves the boxes as the previous state set
// them.
void RendiconCIFsede::bloccaImportiPerValuta() {
  const std::string& valuta = stato().gValuta;
  if (valuta == "LIRE") {
    txt_importo->setEnabled(true);
    txt_importo->setReadOnly(false);
    txt_importoEuro->setReadOnly(true);
  } else if (valuta == "EURO") {
    txt_importoEuro->setEnabled(true);
    txt_importoEuro->setReadOnly(false);
    txt_importo->setReadOnly(true);
    txt_importo->setEnabled(false);
    txt_QuotaRimanente->setEnabled(false);
    txt_QuotaRimanenteEuro->setEnabled(false);
  }
}

// Looks the control up by object name among the window's children. An empty name, an unknown name
// or a disabled control leaves the focus where it is.
void RendiconCIFsede::spostaFuoco(const std::string& controllo) {
  if (controllo.empty()) return;
  if (auto* w = findChild<QWidget*>(forms::toQt(controllo)); w != nullptr && w->isEnabled())
    w->setFocus();
}

void RendiconCIFsede::Cmd_Inserzione_Click() {
  forms::ScopedHourglass clessidra;
  // Remembers where the list stood so cancel can return there, e.g. "Contatore=57". The value
  // "nessuno" marks a closed or empty list, which cancel handles separately.
  CriterioIniziale = ElencoQuote.isOpen() && ElencoQuote.recordCount() > 0
                         ? "Contatore=" + contatoreCorrente(ElencoQuote)
                         : "nessuno";
  VoceIniziale = forms::textOf(CmbVocediSpesa);
  SottoVoceIniziale = forms::textOf(cmbSottoVocediSpesa);
  Modalita = "Inserzione";
  InserimentoInCorso = true;
  statoModifica(true);
  StatoGlobale& s = stato();
  // Marks this window as the picker's caller, so the chosen document comes back through
  // riceviDocumento.
  s.gChiamanteCerca = "RENDICON_CIF";
  // The hourglass is turned off while the modal picker is open and turned on again only if the
  // insertion goes on.
  clessidra.off();
  // With no opener function, nothing is shown and the outcome is whatever gEsitoScelta already
  // held.
  if (apriCerca_) apriCerca_(*this);
  if (s.gEsitoScelta == "ANNULLA") {
    // The insertion is undone by the cancel that the next activation runs.
    AbilitaNavigazione();
    return;
  }
  clessidra.on();
  impostaLayoutTipo();
  // A new share starts with empty amounts; the currency then decides which of the two boxes is
  // typed in.
  txt_importo->clear();
  txt_importoEuro->clear();
  bloccaImportiPerValuta();
}

void RendiconCIFsede::Cmd_Modifica_Click() {
  if (!ElencoQuote.isOpen() || ElencoQuote.recordCount() == 0) {
    forms::MsgBox("Attenzione: nessuna quota parte da modificare.", forms::Buttons::OK,
                  forms::Icon::Critical, "Modifica Quota Parte");
    return;
  }
  forms::ScopedHourglass clessidra;
  ImpostazioneCombo = true;
  // The combo indices are kept for two uses: cancel restores them, and save turns them into the
  // initial item codes.
  IndiceVoceIniziale = CmbVocediSpesa->currentIndex();
  IndiceSottoVoceIniziale = cmbSottoVocediSpesa->currentIndex();
  impostaLayoutTipo();
  QuotaInizialeEuro = numeroBox(txt_importoEuro);
  const std::string tipo = forms::textOf(txtCodTipoGiustif);
  // The initial share is kept in lire. For document types 1 and 2 it is read from the lire box;
  // otherwise it is the euro box times LirePerEuro, e.g. euro 10 gives 10 × LirePerEuro.
  QuotaIniziale = tipo == "1" || tipo == "2" ? numeroBox(txt_importo)
                                             : numeroBox(txt_importoEuro) * LirePerEuro;
  bloccaImportiPerValuta();
  CriterioIniziale = "Contatore=" + contatoreCorrente(ElencoQuote);
  statoModifica(false);
  Modalita = "Modifica";
}

void RendiconCIFsede::cmd_Annulla_Click() {
  StatoGlobale& s = stato();
  // When the picker was cancelled, the undo runs without asking. Otherwise anything but Yes leaves
  // the operation open.
  if (s.gEsitoScelta != "ANNULLA" &&
      forms::MsgBox("Confermi l'annullamento dell'operazione?", forms::Buttons::YesNo,
                    forms::Icon::None, "Quote Parte") != forms::Answer::Yes)
    return;
  // Restores the combos by their remembered texts; a text no longer in a combo leaves that combo
  // as it is. The codes are then read from whatever is selected.
  const auto ripristinaCombo = [this] {
    selezionaTesto(CmbVocediSpesa, VoceIniziale);
    selezionaTesto(cmbSottoVocediSpesa, SottoVoceIniziale);
    LeggiCodiciVoce();
  };
  if (Modalita == "Inserzione" && CriterioIniziale != "nessuno") {
    // The item may have changed during the insertion: the list is read again for the
    // item shown before it, and the share shown before it is found.
    ripristinaCombo();
    InserimentoInCorso = false;
    CaricaElencoQuote();
    trovaContatore(ElencoQuote, CriterioIniziale, true);
    AggiornaDati();
    AbilitaNavigazione();
  } else if (Modalita == "Inserzione") {
    ripristinaCombo();
    MaskData->clear();
    lblStato->hide();
    maskDataQuietanza->hide();
    InserimentoInCorso = false;
    CaricaElencoQuote();
    AbilitaNavigazione();
  } else if (Modalita == "Modifica") {
    // The flag is raised while the indices are set back and lowered right after, which also closes
    // the flag set by the modify. Any Modalita other than these three only reformats the amounts.
    ImpostazioneCombo = true;
    CmbVocediSpesa->setCurrentIndex(IndiceVoceIniziale);
    cmbSottoVocediSpesa->setCurrentIndex(IndiceSottoVoceIniziale);
    ImpostazioneCombo = false;
    LeggiCodiciVoce();
    AggiornaDati();
    AbilitaNavigazione();
  }
  FormattaImporti();
}

void RendiconCIFsede::cmd_salva_Click() {
  LeggiCodiciVoce();
  const StatoGlobale& s = stato();
  DatiQuotaSede d;
  d.modalita = Modalita;
  d.codVoce = CodVoce;
  d.codSottoVoce = CodSottoVoce;
  // These codes come from the indices saved by the modify. For an insertion those indices are
  // whatever an earlier modify or the defaults left.
  d.codVoceIniziale = codiceVoceAllIndice(CmbVocediSpesa, IndiceVoceIniziale);
  d.codSottoVoceIniziale = codiceVoceAllIndice(cmbSottoVocediSpesa, IndiceSottoVoceIniziale);
  d.testoVoce = forms::textOf(CmbVocediSpesa);
  d.testoSottoVoce = forms::textOf(cmbSottoVocediSpesa);
  // The item counts as changeable only when both the combo and its container are enabled.
  d.voceAbilitata = CmbVocediSpesa->isEnabled() && Picture3->isEnabled();
  d.quotaIniziale = QuotaIniziale;
  // An insertion has no previous euro amount, so zero is passed.
  d.quotaInizialeEuro = Modalita == "Modifica" ? QuotaInizialeEuro : 0.0;
  d.progrGiustificativo = forms::textOf(txtProgrGiustificativo);
  d.codTipoGiustif = forms::textOf(txtCodTipoGiustif);
  d.importoEuro = forms::textOf(txt_importoEuro);
  d.importoLire = forms::textOf(txt_importo);
  d.quotaRimanenteEuro = forms::textOf(txt_QuotaRimanenteEuro);
  d.quotaRimanente = forms::textOf(txt_QuotaRimanente);
  // The counter comes from the document-code box; a non-numeric box gives 0.
  d.contatore = static_cast<long>(text::parseNumber(forms::textOf(txtCodGiustificativo)).value_or(0));
  d.grupOpe = s.gGrupOpe;
  d.operatore = s.gOperatore;
  d.annualitaCIF = s.gAnnualitaCIF;
  d.valuta = s.gValuta;
  const EsitoQuotaSede esito = SalvaQuotaSede(connessione(), d);
  // Rifiutato moves focus to the control the logic named, and Rinunciato changes nothing. In both
  // cases the window stays in its edit state. Conflitto closes the window.
  switch (esito.stato) {
    case EsitoQuotaSede::Stato::Rifiutato:
      spostaFuoco(esito.controllo);
      return;
    case EsitoQuotaSede::Stato::Conflitto:
      unload();
      return;
    case EsitoQuotaSede::Stato::Rinunciato:
      return;
    case EsitoQuotaSede::Stato::Fatto:
      break;
  }
  // Read before Modalita becomes "Navigazione", since the branch below needs the mode that was
  // saved.
  const bool inserimento = Modalita == "Inserzione";
  Modalita = "Navigazione";
  InserimentoInCorso = false;
  MaskData->setInputMask(QString());
  // For example, counter 57 gives "Contatore=57" for the debug output.
  const std::string k = "Contatore=" + std::to_string(esito.contatore);
  MsgDebug(k);
  LeggiCodiciVoce();
  // The list reaches a share through this workstation's subtotal row of its item and
  // sub-item: a first share there has none until the rows are rebuilt, and would not be
  // shown at all.
  AggiornaSubTotali();
  CaricaElencoQuote();
  if (inserimento) {
    // The list shows the new share alone until it is read again.
    ElencoQuote.setFilter("Contatore = " + std::to_string(esito.contatore));
    CmbVocediSpesa->setEnabled(true);
    cmbSottoVocediSpesa->setEnabled(true);
  } else {
    // A modified share is found again from the first row using the bare number, a form
    // trovaContatore accepts.
    trovaContatore(ElencoQuote, std::to_string(esito.contatore), true);
  }
  FormattaImporti();
  AbilitaNavigazione();
  ImpostazioneCombo = false;
  AggiornaDati();
}

void RendiconCIFsede::Cmd_Cancella_Click() {
  LeggiCodiciVoce();
  const StatoGlobale& s = stato();
  DatiEliminaQuotaSede d;
  d.progrGiustificativo = forms::textOf(txtProgrGiustificativo);
  d.codTipoGiustif = forms::textOf(txtCodTipoGiustif);
  d.importoEuro = forms::textOf(txt_importoEuro);
  d.contatore = static_cast<long>(text::parseNumber(forms::textOf(txtCodGiustificativo)).value_or(0));
  d.codVoce = CodVoce;
  d.codSottoVoce = CodSottoVoce;
  d.grupOpe = s.gGrupOpe;
  d.operatore = s.gOperatore;
  d.annualitaCIF = s.gAnnualitaCIF;
  const EsitoQuotaSede esito = EliminaQuotaSede(connessione(), d);
  if (esito.stato == EsitoQuotaSede::Stato::Conflitto) {
    unload();
    return;
  }
  // A refused or abandoned delete leaves the list and the summary untouched.
  if (!esito.fatto()) return;
  forms::ScopedHourglass clessidra;
  // The summary is re-read only when it is open. The share list is then reloaded, with the deleted
  // share gone.
  if (RiepilogoQuote.isOpen()) RiepilogoQuote.requery();
  clessidra.off();
  CaricaElencoQuote();
  FormattaImporti();
}

void RendiconCIFsede::cmd_ritorna_Click() {
  try {
    const int riga = GridRiepilogo->currentRow();
    const QTableWidgetItem* gruppo = riga >= 0 ? GridRiepilogo->item(riga, 0) : nullptr;
    // Acts only on an open, non-empty summary with a current grid row whose first cell has text.
    // Otherwise it just hides the summary and reformats.
    if (RiepilogoQuote.isOpen() && RiepilogoQuote.recordCount() > 0 && gruppo != nullptr &&
        !gruppo->text().isEmpty()) {
      forms::ScopedHourglass clessidra;
      selezionaRigaRiepilogo(riga);
      const std::string voce = ConvertiInTesto(RiepilogoQuote.field("CodVoceSpesa"), "str");
      const std::string sottoVoce =
          ConvertiInTesto(RiepilogoQuote.field("CodSottoVoceSpesa"), "str");
      const std::string descrizione =
          ConvertiInTesto(RiepilogoQuote.field("SottoVociSpesa.Descrizione"), "str");
      // The quoted form, e.g. "Contatore='57'", is one of the forms trovaContatore accepts.
      CriterioRitorno = "Contatore='" + contatoreCorrente(RiepilogoQuote) + "'";
      if (const auto d = DescrizioneVoceSpesa(connessione(), voce)) {
        // The combo entries read "code - description", e.g. item 3 described as D is "3 - D". A
        // missing entry throws and ends in the not-selected message. The click handler that
        // follows loads the sub-items the next step searches.
        if (!selezionaTesto(CmbVocediSpesa, voce + " - " + *d)) throw std::runtime_error("voce");
        CmbVocediSpesa_Click();
        if (!selezionaTesto(cmbSottoVocediSpesa, sottoVoce + " - " + descrizione))
          throw std::runtime_error("sottovoce");
        cmbSottoVocediSpesa_Click();
      } else {
        clessidra.off();
        forms::MsgBox(
            "ATTENZIONE: Codice Voce di Spesa non trovato. Contattare il servizio di assistenza "
            "Brenvo, riportando questo messaggio.",
            forms::Buttons::OK, forms::Icon::Critical, "Ritorna");
        clessidra.on();
        // With an unknown item code, the first item is chosen so the list still shows something.
        CmbVocediSpesa->setCurrentIndex(0);
        CmbVocediSpesa_Click();
      }
      // The search starts from the current row, not the first, and lands past the last row when
      // the share is absent.
      trovaContatore(ElencoQuote, CriterioRitorno, false);
      AggiornaDati();
    }
  } catch (const std::exception&) {
    forms::MsgBox(MsgSelezioneNonEffettuata, forms::Buttons::OK, forms::Icon::Information,
                  "Selezione non effettuata");
    Fr_Riepilogo->hide();
    return;
  }
  Fr_Riepilogo->hide();
  FormattaImporti();
}

void RendiconCIFsede::cmdFiltro_Click() {
  const CondizioneFiltro filtro = MostraFiltroSede();
  const StatoGlobale& s = stato();
  // Reopens the summary for the current group, operator, workstation and CIF year with the chosen
  // condition, then redraws the grid.
  ApriRiepilogoQuoteSede(RiepilogoQuote, connessione(),
                         {s.gGrupOpe, s.gOperatore, s.gPostazione, s.gAnnualitaCIF}, filtro);
  mostraGrigliaRiepilogo();
}

void RendiconCIFsede::cmdStampa_Click() {
  const StatoGlobale& s = stato();
  // Remembers the summary's current share, or nothing when it has none, so the reload done during
  // printing can select it again.
  CriterioIniziale = contatoreCorrente(RiepilogoQuote).empty()
                         ? std::string()
                         : "Contatore=" + contatoreCorrente(RiepilogoQuote);
  RichiestaStampaQuoteSede r;
  r.annualita = s.gAnnualitaCIF;
  r.postazione = s.gPostazione;
  r.ruoloPostazione = s.gRuoloPostazione;
  // Used by the print logic to reload the summary. The grid is redrawn only when the remembered
  // share is found again.
  r.ricaricaRiepilogo = [this] {
    CaricaRiepilogo();
    if (!CriterioIniziale.empty() &&
        trovaContatore(RiepilogoQuote, CriterioIniziale, false))
      mostraGrigliaRiepilogo();
  };
  r.opzioni = opzioniStampa;
  StampaQuoteSede(r);
}

}  // namespace vordan::cif
