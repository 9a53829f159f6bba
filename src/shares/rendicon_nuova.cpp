// New and Modify of the activity form: the locks, then the form put into its edit mode.
// New takes an ordinary document from the picker, or the CIF pool of the selected year, or
// the flat-rate CIF share with the whole cap; the save (rendicon_salva.cpp) does the rest.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "cif/idoneita_cif.h"
#include "core/conversioni.h"
#include "core/resoconti.h"
#include "core/stato_cerca.h"
#include "core/stato_globale.h"
#include "dossiers/cerca_partner.h"
#include "documents/cerca.h"
#include "platform/db/connection.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"
#include "shares/elimina_quota.h"
#include "shares/rendicon_form.h"
#include "shares/salva_quota.h"

namespace vordan::shares {

namespace {

// The code of a combo entry: its first two characters, trimmed.
std::string codice(const QComboBox* c) {
  std::string v = forms::fromQt(c->currentText()).substr(0, 2);
  while (!v.empty() && v.back() == ' ') v.pop_back();
  while (!v.empty() && v.front() == ' ') v.erase(v.begin());
  return v;
}

VincoliPratica vincoli(bool vistaForfait) {
  const StatoGlobale& s = stato();
  return {vistaForfait, s.gR1Stampato, s.gRevisoreRichiesto};
}

}  // namespace

// Only the amount box of the working currency takes typing. The load disables the lire
// box, so the lire branch enables it as the euro branch does its own.
void Rendicon::bloccaImportiPerValuta() {
  if (stato().gValuta == "LIRE") {
    txt_importo->setEnabled(true);
    txt_importo->setReadOnly(false);
    txt_importoEuro->setReadOnly(true);
  } else {
    txt_importoEuro->setEnabled(true);
    txt_importoEuro->setReadOnly(false);
    for (QLineEdit* b : {txt_importo, txt_QuotaRimanente, txt_QuotaRimanenteEuro})
      b->setEnabled(false);
  }
}

// Every edit mode: only save and cancel among the share commands. The activity and the CIF
// view stay as they are until the save or the cancel: choosing another would reload the
// list under the open share and leave the form in no mode at all.
void Rendicon::disabilitaComandiModifica() {
  for (QPushButton* b : {Cmd_Cancella, Cmd_Inserzione, Cmd_Modifica, Cmd_Visualiz})
    b->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{cmbCorsiBox, optCIFno, optCIFsi, cmbAnnualitaCIF})
    w->setEnabled(false);
  cmd_salva->setEnabled(true);
  cmd_Annulla->setEnabled(true);
  ImpostaNavigazione(false);
}

void Rendicon::Cmd_Inserzione_Click() {
  if (!VerificaVincoliNuova(vincoli(vistaForfait())).fatto()) return;
  StatoGlobale& s = stato();
  s.gCodVoceSpesa = codice(CmbVocediSpesa);
  optCIFno->setEnabled(false);
  optCIFsi->setEnabled(false);
  LeggiVoceSottovoce();
  ChkQPdelegata->setEnabled(
      dossiers::EsisteDelega(connessione(), CodVoce, CodSottoVoce, statoCerca().gIdAttivita));
  if (VerificaVoceSpesaCIF())
    inserzioneCIF();
  else
    inserzioneDocumento();
}

void Rendicon::inserzioneCIF() {
  StatoGlobale& s = stato();
  DatiNuovaCIF d;
  d.grupOpe = s.gGrupOpe;
  d.operatore = s.gOperatore;
  d.idAttivita = statoCerca().gIdAttivita;
  d.codVoce = CodVoce;
  d.codSottoVoce = CodSottoVoce;
  d.annualitaCIF = s.gAnnualitaCIF;
  d.optCIFsi = optCIFsi->isChecked();
  d.voceCIFSelezionata = VerificaVoceCIFSelezionata();
  d.voceCIF = VoceCIF;
  d.sottoVoceCIF = std::to_string(SottoVoceCIF);
  d.sceltaForfaitPratica = s.gSceltaForfaitPratica;
  d.codDiret = s.gCodDiret;
  d.annGest = s.gAnnGest;
  const NuovaQuotaCIF nuova = PreparaNuovaQuotaCIF(connessione(), d);
  if (!nuova.esito.fatto()) {
    // Nothing was opened: the form stays in browsing, with its CIF choice usable again.
    AbilitaOpzioniCIF();
    ChkQPdelegata->setEnabled(false);
    return;
  }
  forms::ScopedHourglass clessidra;
  s.gAnnualitaCIF = nuova.annualitaCIF;
  ImportoMassimoCIF = nuova.importoMassimo;
  disabilitaComandiModifica();
  for (QWidget* w : std::initializer_list<QWidget*>{cmbCorsiBox, CmbVocediSpesa,
                                                   cmbSottoVocediSpesa})
    w->setEnabled(false);
  // The boxes of the share shown before would otherwise reach the save (its type, its key).
  AzzeraCampi();
  forms::setTextOf(txt_Giustif, nuova.descrizione);
  const bool forfait = nuova.annualitaCIF == AnnualitaForfait;
  if (forfait) {
    // The flat-rate share is always the whole cap.
    forms::setTextOf(txt_importoEuro, text::Format(ImportoMassimoCIF, "###,##0.00"));
    forms::setTextOf(txt_importo,
           text::Format(text::Round(ImportoMassimoCIF * LirePerEuro, 2), "###,##0.00"));
    txt_importoEuro->setEnabled(false);
    MsgDebug("Verificare che venga valorizzato l'importo in lire.");
  } else {
    txt_importo->clear();
    txt_importoEuro->clear();
    txt_importoEuro->setEnabled(true);
  }
  txt_importoEuro->setReadOnly(false);
  for (QLineEdit* b : {txt_importo, txt_QuotaRimanente, txt_QuotaRimanenteEuro})
    b->setEnabled(false);
  lblNumFattura->hide();
  txtNumFattura->hide();
  s.gEsitoScelta = "OK";  // the cancel asks for confirmation
  forms::setTextOf(txtProgrGiustificativo, GiustificativoCIF);
  forms::setTextOf(txt_QuotaRimanenteEuro, text::Format(ImportoMassimoCIF, "###,##0.00"));
  forms::setTextOf(txt_QuotaRimanente,
         text::Format(text::Round(ImportoMassimoCIF * LirePerEuro, 2), "###,##0.00"));
  forms::setTextOf(maskDataQuietanza, leggiDataQuietanzaCIF());
  ModoForm = forfait ? ModoInserzioneCIFForfait : ModoInserzioneCIF;
}

void Rendicon::inserzioneDocumento() {
  StatoGlobale& s = stato();
  {
    forms::ScopedHourglass clessidra;
    CodQuotaSalvata =
        rset_Quote.vuoto() || rset_Quote.eof()
            ? "nessuno"
            : std::to_string(static_cast<long>(rset_Quote.campo("CodGiustificativo").number()));
    VoceSalvata = forms::fromQt(CmbVocediSpesa->currentText());
    SottoVoceSalvata = forms::fromQt(cmbSottoVocediSpesa->currentText());
    ModoForm = ModoInserzione;
    InserimentoInCorso = true;
    disabilitaComandiModifica();
    lblNumRecord->clear();
    cmdSelezion->setEnabled(false);
    cmdEsci->setEnabled(false);
  }
  s.gChiamanteCerca = "RENDICON";
  {
    documents::Cerca cerca(*this);
    forms::runTime().showModal(cerca);
  }
  // A cancel in the picker has already put the form back into browsing (its activation).
  if (!InserimentoInCorso || ModoForm != ModoInserzione) return;
  forms::ScopedHourglass clessidra;
  txt_importo->clear();
  txt_importoEuro->clear();
  bloccaImportiPerValuta();
}

void Rendicon::Cmd_Modifica_Click() {
  QuotaCorrente quota;
  quota.listaVuota = rset_Quote.vuoto() || rset_Quote.eof();
  const auto cod = ImportoDaTesto(forms::textOf(txtCodGiustificativo));
  if (!quota.listaVuota && cod) {
    // Read now: the flags may have changed since the list was loaded.
    auto q = connessione().prepare(
        "SELECT TXconR1, RiconosciutoQuotaParte, QuotaParteEuro FROM GiustifCorsi"
        " WHERE CodGiustificativo = ?1");
    q.bindAll({static_cast<long>(*cod)});
    if (q.step()) {
      quota.txConR1 = !q.column(0).isNull() && q.column(0).number() != 0;
      quota.riconosciutoPresente = !q.column(1).isNull();
    } else {
      quota.listaVuota = true;  // deleted meanwhile by another workstation
    }
  }
  if (!VerificaVincoliModifica(vincoli(vistaForfait()), quota).fatto()) return;

  forms::ScopedHourglass clessidra;
  ImportoPrecedente = ImportoDaTesto(forms::textOf(txt_importo)).value_or(0);
  // The stored amount, not the one rounded for the box: the save checks that the share
  // still has it.
  const Variant euro = rset_Quote.campo("QuotaParteEuro");
  ImportoPrecedenteEuro =
      euro.isNull() ? ImportoDaTesto(forms::textOf(txt_importoEuro)).value_or(0) : euro.number();
  bloccaImportiPerValuta();
  if (dossiers::EsisteDelega(connessione(), CodVoce, CodSottoVoce, statoCerca().gIdAttivita)) {
    ChkQPdelegata->setEnabled(true);
  } else {
    ChkQPdelegata->setChecked(false);
    ChkQPdelegata->setEnabled(false);
  }
  disabilitaComandiModifica();
  // The share being modified is the one of this item and sub-item.
  CmbVocediSpesa->setEnabled(false);
  cmbSottoVocediSpesa->setEnabled(false);
  ModoForm = ModoModifica;
  cmdSelezion->setEnabled(false);
  cmdEsci->setEnabled(false);
  txt_importoEuro->setEnabled(true);
}

}  // namespace vordan::shares
