#include "principale/servizi_attesi.h"

#include "cif/scelta_cif.h"
#include "principale/selezion.h"
#include "platform/forms/runtime.h"

namespace vordan {

void MostraSelezion() {
  Selezion selezion;
  forms::runTime().showModal(selezion);
}

bool ControllaTipoAttRendiconto() { return true; }
void ControllaQuoteSedeZero() {}
void ControllaPianoDeiConti2005() {}
void ControllaSedeOrganismoAnomali() {}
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

std::string AggiornaTabellaSceltaPraticheCIF() { return ""; }
void BypassControlloCIFSessione() {}
void CtrlCentraleForfaitSessione() {}
void AllineaPraticheSenzaScelta(const std::string&) {}

void EseguiVariazioneSceltaCIF(Selezion&) {}

}  // namespace vordan
