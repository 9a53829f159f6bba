#include "core/principale/servizi_attesi.h"

#include "cif/scelta_cif.h"
#include "core/principale/selezion.h"
#include "platform/forms/runtime.h"

namespace vordan {

void InstallaAggiorna() {}

void MostraTipoScaricoPratica() {}
// The window object exists only for the length of this call.
void MostraSelezion() {
  Selezion selezion;
  forms::runTime().showModal(selezion);
}

std::string ElencaCIFCorsiEsclusi() { return ""; }
void EliminaCIFCorsiEsclusi() {}
void EliminaCIFAttivitaElencate() {}

std::string ScriviVariazioniPartner(const std::string&) { return ""; }

bool ControllaTipoAttRendiconto() { return true; }
void ControllaQuoteSedeZero() {}
void ControllaPianoDeiConti2005() {}
void ControllaSedeOrganismoAnomali() {}
// Of the bool checks here, this one answers false, while ControllaTipoAttRendiconto,
// ControllaFlagForfaitCIF and ControlloVerAvvio answer true.
bool ControllaAssocVoceSpesa() { return false; }
void CorreggiPartnerDenomNull() {}
std::string ControllaAnomalieQuoteCIF() { return ""; }
bool ControllaFlagForfaitCIF() { return true; }
void CorreggiVoceQuoteCIF() {}
void CorreggiFlagCIF_4_2013() {}
std::string ControllaTipiAttivitaQuote() { return ""; }
std::string ControllaVociSpesaQuote() { return ""; }
void CorreggiMinuscoleSottoVoci() {}
void RimuoviQuoteCIFNonCertificate() {}
void ElencaPraticheDaSbloccare() {}

// True when no dossier needs the choice, or when the operator's saved choice is not empty. The
// operator's choice is read only when such dossiers exist.
bool SceltaForfaitPresente() {
  return !EsistonoPraticheObbligoScelta() || !LeggiSceltaForfaitOperatore().empty();
}

// OK only: the message informs and records no choice.
void MsgSceltaForfaitCIF() {
  forms::MsgBox(
      "La presente base dati contiene pratiche appartenenti a direttivie per le quali è "
      "prevista \r\n"
      "l'indicazione della modalità di gestione dei Costi Indiretti di Funzionamento,\r\n"
      "(gestione Forfettaria o NON Forfettaria).\r\n"
      "ATTENZIONE: tale scelta, una volta effettuata, interesserà TUTTE le convenzioni "
      "dell'operatore che rientrano in quella annualità.\r\n"
      "E' necessario porre la massima attenzione in questa operazione.\r\n"
      "In caso di dubbio, prima di procedere, è opportuno consultare la guida un linea.",
      forms::Buttons::OK, forms::Icon::Information, "Funzionalità non disponibile");
}

std::string AggiornaTabellaSceltaPraticheCIF() { return ""; }
void BypassControlloCIFSessione() {}
void CtrlCentraleForfaitSessione() {}
void AllineaPraticheSenzaScelta(const std::string&) {}

bool ControlloVerAvvio() { return true; }
void ControlloVersione() {}
// The main window argument is not used.
void cmdAggInst_Click(Main&) {}

void EseguiVariazioneSceltaCIF(Selezion&) {}

}  // namespace vordan
