// The commands of the form by document that change its shares: New (the activity picked
// for the shown document), Modify, Save, Delete, and the return from the summary.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cstdlib>

#include "core/connessioni.h"
#include "core/conversioni.h"
#include "core/fatti_pratica.h"
#include "core/stato_cerca.h"
#include "core/stato_globale.h"
#include "dossiers/cerca_partner.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/format.h"
#include "platform/text/trim.h"
#include "shares/elimina_quota_documento.h"
#include "shares/rendicon_r_form.h"
#include "shares/salva_quota.h"
#include "shares/salva_quota_documento.h"

namespace vordan::shares {

namespace {

// Implements the share-changing commands of the form by document. New and Modify run their checks,
// record the current share, item and sub-item, put the form into entry mode through
// entraInModifica and unlock the amount box of the working currency. New also opens the activity
// picker and reads the chosen activity back from lblIdAttivita. Save and Delete copy the form and
// global state into a data record, hand it to SalvaQuotaDocumento or EliminaQuotaDocumento and act
// on the returned EsitoQuota. The return from the summary moves the item combos and the share list
// to the summary row chosen in GridRiepilogo.
constexpr const char* TitoloVerificaDatiR = "Verifica Dati";

// Leading and trailing blanks are trimmed before atol, so " 42 " gives 42, while "" or "abc" gives
// 0.
long numero(const std::string& s) { return std::atol(text::trimmedBlanks(s).c_str()); }

void rifiutaDati(const std::string& testo, const std::string& titolo, QWidget* fuoco = nullptr) {
  // Shows the message as a critical OK box. When a control is given, focus then moves to it so the
  // user can correct that field.
  forms::MsgBox(testo, forms::Buttons::OK, forms::Icon::Critical, titolo);
  if (fuoco != nullptr) fuoco->setFocus();
}

// The partner of the working operator's own document: two operators may number theirs alike.
std::string partnerDelDocumento(const StatoGlobale& s, const std::string& progr) {
  // The operator code is trimmed before the lookup, as the amount query in New also does.
  return dossiers::LeggiPartnerCodFiscale(connessione(), s.gGrupOpe,
                                          text::trimmedBlanks(s.gOperatore), progr);
}

}  // namespace

// Entry and edit mode: only Save and Annulla, and the amount box of the working currency.
void RendiconR::entraInModifica() {
  // Navigation is switched off first, then every command that could leave or change the entry is
  // disabled.
  ImpostaNavigazione(false);
  for (QWidget* w : std::initializer_list<QWidget*>{Cmd_Cancella, Cmd_Inserzione, Cmd_Modifica,
                                                    Cmd_Visualiz, cmdSelGiustif, cmdSelezion,
                                                    cmdEsci})
    w->setEnabled(false);
  cmd_salva->setEnabled(true);
  cmd_Annulla->setEnabled(true);
}

void RendiconR::sbloccaImporti() {
  const std::string& valuta = stato().gValuta;
  // Any other currency leaves both boxes as they were. With LIRE only the lire box is editable;
  // with EURO only the euro box.
  if (valuta != "LIRE" && valuta != "EURO") return;
  txt_importo->setReadOnly(valuta != "LIRE");
  txt_importoEuro->setReadOnly(valuta != "EURO");
}

void RendiconR::Cmd_Inserzione_Click() {
  auto& s = stato();
  const char* titolo = "Inserimento non effettuabile";
  // The checks run in this order, and the first that fails returns with its message: report
  // already sent, auditor request sent, no document, partner without activities, whole amount
  // already distributed.
  if (s.gR1Stampato)
    return rifiutaDati("Per la pratica selezionata risulta già inviato il rendiconto.\r\nNon è "
                   "possibile inserire nuove quote parte.",
                   titolo);
  if (s.gRevisoreRichiesto)
    return rifiutaDati("Per la pratica selezionata risulta già inviata la richiesta del revisore."
                   "\r\nNon è possibile inserire nuove quote parte.",
                   titolo);
  const std::string progr = lblProgrGiustificativo();
  if (progr.empty())
    return rifiutaDati("Prima di poter inserire una quota parte è necessario selezionare un "
                   "giustificativo di spesa.",
                   TitoloVerificaDatiR, cmdSelGiustif);
  s.gPartnerCodFiscale = partnerDelDocumento(s, progr);
  // A document with no partner skips this check; one with a partner needs at least one activity of
  // that partner in the dossier.
  if (!s.gPartnerCodFiscale.empty() && !EsistonoCorsiDelPartner(s.gNumPratica, s.gPartnerCodFiscale))
    return rifiutaDati("Il giustificativo selezionato è associato ad un Partner che non è collegato a "
                   "nessuna attività della pratica selzionata.",
                   TitoloVerificaDatiR, cmdSelGiustif);
  {
    forms::ScopedHourglass clessidra;
    // The first row by annuity gives the amount still to distribute. An exact 0 means nothing is
    // left, while no row or an empty value lets the entry go on.
    const Variant lire = connessione().scalar(
        "SELECT ImportoParziale FROM ElencoGiustif WHERE GrupOpe = ?1 AND Operatore = ?2"
        " AND ProgrGiustificativo = ?3 ORDER BY AnnualitaCif",
        {s.gGrupOpe, text::trimmedBlanks(s.gOperatore), progr});
    if (!lire.isNull() && !lire.isEmpty() && ConvertiInNumero(lire) == 0) {
      // The hourglass is turned off before the message so the box shows the normal cursor.
      clessidra.off();
      return rifiutaDati("L'intero importo totale del giustificativo selezionato è già stato "
                     "distribuito su una o più quote parte. Selezionare un altro giustificativo.",
                     TitoloVerificaDatiR, cmdSelGiustif);
    }
  }
  // The share, item and sub-item shown before entry are recorded. "nessuno" stands for no current
  // share, as with an empty list or one past its end.
  CodQuotaSalvata = rset_Quote.vuoto() || rset_Quote.eof()
                        ? std::string("nessuno")
                        : ConvertiInTesto(rset_Quote.campo("CodGiustificativo"), "str");
  VoceSalvata = forms::fromQt(CmbVocediSpesa->currentText());
  SottoVoceSalvata = forms::fromQt(cmbSottoVocediSpesa->currentText());
  ModoForm = ModoInserzione;
  InserimentoInCorso = true;
  entraInModifica();
  // The activity label and the search state are emptied, so an empty label after the picker means
  // no activity was chosen.
  lblIdAttivita->clear();
  statoCerca().gIdAttivita = 0;
  // Marks this form as the activity picker's caller; the mark is cleared as soon as the picker
  // closes.
  s.gChiamanteSelCorsoQP = "RendiconR";
  s.gPartnerCodFiscale = partnerDelDocumento(s, progr);
  {
    SelCorsoQP picker(*this);
    forms::runTime().showModal(picker);
  }
  s.gChiamanteSelCorsoQP.clear();
  // Only a non-empty activity label after the picker replaces the 0 set above.
  if (!forms::textOf(lblIdAttivita).empty()) statoCerca().gIdAttivita = numero(forms::textOf(lblIdAttivita));
  // The activation that followed the picker may have ended the entry (its Annulla).
  if (ModoForm != ModoInserzione) return;
  forms::ScopedHourglass clessidra;
  // The delegation box is enabled only when the item, sub-item and chosen activity have a
  // delegation.
  ChkQPdelegata->setEnabled(
      dossiers::EsisteDelega(connessione(), CodVoce, CodSottoVoce, statoCerca().gIdAttivita));
  txt_importo->clear();
  txt_importoEuro->clear();
  sbloccaImporti();
}

void RendiconR::Cmd_Modifica_Click() {
  auto& s = stato();
  // An empty list refuses Modify. A list past its end skips the lock checks below and goes
  // straight into edit mode.
  if (rset_Quote.vuoto())
    return rifiutaDati("Attenzione: nessuna quota parte da modificare.", "Modifica Quota Parte");
  if (!rset_Quote.eof()) {
    // The share's locks as stored now, not as the list read them.
    auto q = connessione().prepare(
        "SELECT TXconR1, RiconosciutoQuotaParte FROM GiustifCorsi WHERE CodGiustificativo = ?1");
    q.bindAll({rset_Quote.campo("CodGiustificativo")});
    const bool trovata = q.step();
    // Sent with the R1 model means a non-null, non-zero TXconR1. A missing row counts as neither
    // sent nor recognized.
    const bool txConR1 = trovata && !q.column(0).isNull() && ConvertiInNumero(q.column(0)) != 0;
    const bool riconosciuto = trovata && !q.column(1).isNull();
    if (txConR1) {
      forms::MsgBox("La quota parte in oggetto è stata già trasmessa unitamente al modello R1.",
                    forms::Buttons::OK, forms::Icon::Information, "Modifica non abilitata.");
      return;
    }
    if (s.gRevisoreRichiesto)
      return rifiutaDati("Per la pratica selezionata è già stata inviata la richiesta del Revisore.",
                     "Modifica non abilitata.");
    // A recognized amount is any non-null value. The user must answer Yes to go on; any other
    // answer leaves the form in navigation.
    if (riconosciuto &&
        forms::MsgBox(
            "ATTENZIONE - La variazione dell'importo della quota parte provocherà l'annullamento "
            "dell'importo riconosciuto inserito dal revisore. Per poter trasmettere il rendiconto "
            "sarà necessario valorizzare nuovamente l'importo riconosciuto della quota parte. "
            "Procedere comunque con la variazione?",
            forms::Buttons::YesNo, forms::Icon::None, "Controllo certificazione quota parte.") !=
            forms::Answer::Yes)
      return;
  }
  forms::ScopedHourglass clessidra;
  // The euro amount before the change is kept for the save; text that does not read as an amount
  // counts as 0.
  ImportoPrecedenteEuro = ImportoDaTesto(forms::textOf(txt_importoEuro)).value_or(0);
  sbloccaImporti();
  statoCerca().gIdAttivita = numero(forms::textOf(lblIdAttivita));
  // Without a delegation the box is also unchecked, so a leftover tick cannot reach the save.
  if (dossiers::EsisteDelega(connessione(), CodVoce, CodSottoVoce, statoCerca().gIdAttivita)) {
    ChkQPdelegata->setEnabled(true);
  } else {
    ChkQPdelegata->setChecked(false);
    ChkQPdelegata->setEnabled(false);
  }
  // The share under edit is identified by the code in its box, not by the list's current row.
  CodQuotaSalvata = forms::textOf(txtCodGiustificativo);
  entraInModifica();
  // The share being modified is the one of this item and sub-item: another would reload
  // the list under it.
  Picture3->setEnabled(false);
  ModoForm = ModoModifica;
}

void RendiconR::cmd_salva_Click() {
  const auto& s = stato();
  DatiQuotaDocumento d;
  // Every value the save needs is copied into one record, so SalvaQuotaDocumento works from the
  // form's state as it stands at the click.
  d.modoForm = ModoForm;
  d.progrGiustificativo = lblProgrGiustificativo();
  d.codTipo = lblCodTipo();
  d.descrGiustificativo = lblDescr();
  d.dataGiustificativo = lblData();
  d.idAttivita = numero(forms::textOf(lblIdAttivita));
  d.progrAttivita = forms::textOf(lblProgrAttivita);
  d.annoInizio = forms::textOf(lblAnnoInizio);
  d.accorp = forms::textOf(lblAccorp);
  // The item and sub-item codes are read again from the combos so the record carries the current
  // selection.
  LeggiVoceSottovoce();
  d.codVoce = CodVoce;
  d.codSottoVoce = CodSottoVoce;
  d.testoVoce = forms::fromQt(CmbVocediSpesa->currentText());
  d.testoSottoVoce = forms::fromQt(cmbSottoVocediSpesa->currentText());
  d.voceCostoIndiretto = VerificaVoceCostoIndiretto();
  d.importoLire = forms::textOf(txt_importo);
  d.importoEuro = forms::textOf(txt_importoEuro);
  d.quotaRimanenteEuro = forms::textOf(txt_QuotaRimanenteEuro);
  d.codGiustificativo = forms::textOf(txtCodGiustificativo);
  d.importoPrecedenteEuro = ImportoPrecedenteEuro;
  // Any state other than unchecked, a partial tick included, counts as delegated.
  d.qpDelegata = ChkQPdelegata->checkState() != Qt::Unchecked;
  d.annualitaCIF = s.gAnnualitaCIF;
  d.grupOpe = s.gGrupOpe;
  d.operatore = s.gOperatore;
  d.valuta = s.gValuta;
  const EsitoQuota esito = SalvaQuotaDocumento(connessione(), d);
  switch (esito.stato) {
    case EsitoQuota::Stato::Rifiutato:
    case EsitoQuota::Stato::Rinunciato:
      // A rejected or abandoned save keeps the form in its mode. The control the result names is
      // looked up by object name and given focus when it exists.
      if (!esito.controllo.empty())
        if (auto* w = findChild<QWidget*>(forms::toQt(esito.controllo))) w->setFocus();
      return;
    case EsitoQuota::Stato::Conflitto:
      // The user reopens the form to see the other workstation's changes.
      unload();
      return;
    case EsitoQuota::Stato::Fatto:
      break;
  }
  // After a successful save the form is back in navigation. The list shows the saved share when
  // its code is found; otherwise it stays on the row CaricaQuoteVoce showed.
  ModoForm = ModoNavigazione;
  InserimentoInCorso = false;
  LeggiVoceSottovoce();
  // The list is read again after a modify too, so that the share and the remaining amount
  // shown are the stored ones.
  CaricaQuoteVoce();
  if (rset_Quote.trova(esito.codGiustificativo)) AggiornaDati();
  AggiornaImportiEuro();
  RipristinaPulsanti();
}

void RendiconR::Cmd_Cancella_Click() {
  const auto& s = stato();
  DatiEliminaQuotaDocumento d;
  // The checks and the deletion itself happen inside EliminaQuotaDocumento, which receives the
  // locks, the share's code, the activity and the document.
  d.r1Stampato = s.gR1Stampato;
  d.revisoreRichiesto = s.gRevisoreRichiesto;
  d.codGiustificativo = forms::textOf(txtCodGiustificativo);
  d.progrGiustificativo = lblProgrGiustificativo();
  d.idAttivita = numero(forms::textOf(lblIdAttivita));
  // The search state carries the activity of the share being deleted.
  statoCerca().gIdAttivita = d.idAttivita;
  d.codVoce = CodVoce;
  d.codSottoVoce = CodSottoVoce;
  d.annualitaCIF = s.gAnnualitaCIF;
  d.grupOpe = s.gGrupOpe;
  d.operatore = s.gOperatore;
  const EsitoQuota esito = EliminaQuotaDocumento(connessione(), d);
  // On a conflict the list is read again, so it shows what is now stored, and nothing else
  // changes.
  if (esito.stato == EsitoQuota::Stato::Conflitto) {
    CaricaQuoteVoce();
    return;
  }
  if (!esito.fatto()) return;
  CaricaQuoteVoce();
  // A returned code of 0 means no share is left to show, so the fields are emptied. Otherwise the
  // list moves to the returned share when it is found.
  if (esito.codGiustificativo == 0) {
    AzzeraCampi();
  } else if (rset_Quote.trova(esito.codGiustificativo)) {
    AggiornaDati();
  }
  AggiornaImportiEuro();
}

void RendiconR::cmd_ritorna_Click() {
  // The summary row's cells are read by their position in kRiepilogo: 9 is the item code, 10 the
  // sub-item code, 11 its description and 24 the share's code. An empty column 0 marks a row
  // without data.
  const int riga = GridRiepilogo->currentRow();
  const auto cella = [&](int colonna) {
    const QTableWidgetItem* item = GridRiepilogo->item(riga, colonna);
    return item == nullptr ? std::string() : forms::fromQt(item->text());
  };
  if (rset_Riepilogo.conta() > 0 && riga >= 0 && !cella(0).empty()) {
    forms::ScopedHourglass clessidra;
    const std::string voce = cella(9), sottoVoce = cella(10);
    const long cod = numero(cella(24));
    const Variant descrizione = connessione().scalar(
        "SELECT Descrizione FROM VociSpesa WHERE CodVoceSpesa = ?1", {voce});
    if (!descrizione.isNull()) {
      // The combos hold entries as code, " - " and description. A text that findText does not
      // match gives -1, which leaves the combo with no current entry.
      CmbVocediSpesa->setCurrentIndex(
          CmbVocediSpesa->findText(forms::toQt(voce + " - " + ConvertiInTesto(descrizione, "str"))));
      cmbSottoVocediSpesa->setCurrentIndex(
          cmbSottoVocediSpesa->findText(forms::toQt(sottoVoce + " - " + cella(11))));
    } else {
      clessidra.off();
      // An item code missing from VociSpesa puts both combos back on their first entry after the
      // message.
      rifiutaDati("ATTENZIONE: Codice Voce di Spesa non trovato. Contattare il servizio di "
              "assistenza Brenvo, riportando questo messaggio.",
              "Ritorna");
      clessidra.on();
      CmbVocediSpesa->setCurrentIndex(0);
      cmbSottoVocediSpesa->setCurrentIndex(0);
    }
    // The list is rewound before the share's code is searched.
    rset_Quote.primo();
    if (rset_Quote.trova(cod)) AggiornaDati();
  }
  // The summary frame closes whether or not a row was chosen.
  Fr_Riepilogo->hide();
  AggiornaImportiEuro();
}

}  // namespace vordan::shares
