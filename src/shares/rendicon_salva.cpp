// The save of the activity form: the form hands what it shows to the save's rules
// (SalvaQuotaAttivita, one transaction) and then takes up browsing on the saved share.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <exception>

#include "cif/documenti_cif.h"
#include "core/conversioni.h"
#include "cif/idoneita_cif.h"
#include "core/errore_intercettato.h"
#include "core/stato_cerca.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"
#include "shares/rendicon_form.h"
#include "shares/salva_quota.h"

namespace vordan::shares {

bool Rendicon::vistaForfait() const {
  return optCIFsi->isChecked() && stato().gAnnualitaCIF == AnnualitaForfait;
}

void Rendicon::spostaFuoco(const std::string& controllo) {
  if (controllo.empty()) return;
  if (auto* w = findChild<QWidget*>(forms::toQt(controllo)); w != nullptr && w->isEnabled())
    w->setFocus();
}

void Rendicon::cmd_salva_Click() {
  const StatoGlobale& s = stato();
  const StatoCerca& c = statoCerca();
  DatiQuotaAttivita d;
  d.modoForm = ModoForm;
  d.progrGiustificativo = forms::textOf(txtProgrGiustificativo);
  d.codTipoGiustif = forms::textOf(txtCodTipoGiustif);
  d.flagCif = forms::textOf(txtFlagCif);
  d.codGiustificativo = forms::textOf(txtCodGiustificativo);
  d.importoLire = forms::textOf(txt_importo);
  d.importoEuro = forms::textOf(txt_importoEuro);
  d.quotaRimanenteEuro = forms::textOf(txt_QuotaRimanenteEuro);
  d.importoPrecedenteEuro = ImportoPrecedenteEuro;
  d.qpDelegata = ChkQPdelegata->isChecked();
  d.idAttivita = c.gIdAttivita;
  d.progrAttivita = c.gProgrAttivita;
  d.annoInizio = c.gAnnoInizio;
  d.progrAccorp = c.gProgrAccorp;
  d.codVoce = CodVoce;
  d.codSottoVoce = CodSottoVoce;
  d.testoVoce = forms::textOf(CmbVocediSpesa);
  d.testoSottoVoce = forms::textOf(cmbSottoVocediSpesa);
  d.annualitaCIF = s.gAnnualitaCIF;
  d.modoForfait = vistaForfait();
  d.vocePilotaCombo = CmbVocediSpesa->isEnabled();
  d.grupOpe = s.gGrupOpe;
  d.operatore = s.gOperatore;
  d.codDiret = s.gCodDiret;
  d.annGest = s.gAnnGest;
  d.valuta = s.gValuta;

  EsitoQuota esito;
  try {
    esito = SalvaQuotaAttivita(connessione(), d);
  } catch (const std::exception&) {
    // The transaction has rolled back; the form keeps its edit mode for another try.
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox(std::to_string(errore.numero) + " - " + errore.descrizione,
                  forms::Buttons::OK, forms::Icon::Critical);
    return;
  }
  switch (esito.stato) {
    case EsitoQuota::Stato::Rifiutato:
    case EsitoQuota::Stato::Rinunciato:
      // The edit mode, the document and the typed amounts stay for a correction.
      spostaFuoco(esito.controllo);
      return;
    case EsitoQuota::Stato::Conflitto:
      // The user reopens the form on the data as they are now.
      unload();
      return;
    case EsitoQuota::Stato::Fatto:
      break;
  }
  const std::string modo = ModoForm;
  CodQuotaCorrente = esito.codGiustificativo;
  ModoForm = ModoNavigazione;
  if (modo == ModoModifica) {
    MantieniPosizione = true;
    CaricaQuoteVoce();
  } else {
    InserimentoInCorso = false;
    LeggiVoceSottovoce();
    MantieniPosizione = true;
    CaricaQuoteVoce();
  }
  if (!rset_Quote.eof() &&
      static_cast<long>(rset_Quote.campo("CodGiustificativo").number()) != CodQuotaCorrente)
    rset_Quote.trova(CodQuotaCorrente);
  AggiornaDati();
  AggiornaImportiEuro();
  if (modo == ModoInserzioneCIF || modo == ModoInserzioneCIFForfait) {
    mostraDisponibilitaCIF();
    cmbCorsiBox->setEnabled(true);
    CmbVocediSpesa->setEnabled(true);
    cmbSottoVocediSpesa->setEnabled(true);
  }
  RipristinaPulsanti();
}

// What is left for CIF shares after a CIF save: of the flat-rate cap for the activity, or
// of the pool of the selected year.
void Rendicon::mostraDisponibilitaCIF() {
  double disponibile = 0;
  if (vistaForfait()) {
    const long id = statoCerca().gIdAttivita;
    double base = SommaCostiDiretti(id);
    if (base >= 0) base = text::Round(base * 0.2, 2);
    disponibile = base - LeggiQuotaForfait(id);
  } else {
    disponibile = CalcolaImportoCIFSede();
  }
  const std::string euro = text::Format(disponibile, "###,##0.00");
  txt_QuotaRimanenteEuro->setText(forms::toQt(euro));
  txt_QuotaRimanente->setText(forms::toQt(text::Format(
      text::Round(ImportoDaTesto(euro).value_or(0) * LirePerEuro, 2), "###,##0.00")));
}

}  // namespace vordan::shares
