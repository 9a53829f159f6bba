// The commands of the form by document: Annulla, the criteria, help and exit. The save,
// New, Modify, Delete and the return from the summary are in rendicon_r_quote.cpp.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "core/aiuto.h"
#include "core/manutenzione_avvio.h"
#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "shares/apri_selezion.h"
#include "shares/rendicon_r_form.h"

namespace vordan::shares {

void RendiconR::cmd_Annulla_Click() {
  // Back from a cancelled activity picker the insertion is already given up: no question.
  if (stato().gEsitoScelta != "ANNULLA" &&
      forms::MsgBox("Confermi l'annullamento dell'operazione?", forms::Buttons::YesNo,
                    forms::Icon::None, "Quote Parte") != forms::Answer::Yes)
    return;
  const auto ripristinaQuota = [this] {
    try {
      if (rset_Quote.trova(std::stol(CodQuotaSalvata))) AggiornaDati();
    } catch (const std::exception&) {
    }
  };
  if (ModoForm == "Inserzione") {
    const int voce = CmbVocediSpesa->findText(forms::toQt(VoceSalvata));
    if (voce >= 0) CmbVocediSpesa->setCurrentIndex(voce);
    const int sottovoce = cmbSottoVocediSpesa->findText(forms::toQt(SottoVoceSalvata));
    if (sottovoce >= 0) cmbSottoVocediSpesa->setCurrentIndex(sottovoce);
    InserimentoInCorso = false;
    AzzeraCampi();
    RipristinaPulsanti();
    if (CodQuotaSalvata != "nessuno") ripristinaQuota();
  } else if (ModoForm == "Modifica") {
    ripristinaQuota();
    RipristinaPulsanti();
    cmbSottoVocediSpesa_Click();
  }
  AggiornaImportiEuro();
}

void RendiconR::cmdSelezion_Click() {
  lblImposta->hide();
  auto& s = stato();
  s.gChiamanteSelezion = "RENDICONR";
  s.gSelezioneDaRendiconto = true;
  if (ApriSelezion()) ApriSelezion()();
  // Whether a dossier was chosen or not, the next activation reloads the criteria.
  s.gRicaricaCriteri = true;
}

void RendiconR::cmdAiuto_Click() {
  lblAiuto->hide();
  MostraAiuto(30700);
}

void RendiconR::cmdEsci_Click() {
  lblEsci->hide();
  PulisciSubTotaliQP();
  unload();
}

}  // namespace vordan::shares
