#include "core/principale/servizi_attesi.h"

namespace vordan {

void InstallaAggiorna() {}

void MostraTipoScaricoPratica() {}
void MostraSelezion() {}

std::string LeggiSceltaForfaitPratica(const std::string&, int, const std::string&) { return ""; }
std::string ElencaCIFCorsiEsclusi() { return ""; }
void EliminaCIFCorsiEsclusi() {}
void EliminaCIFAttivitaElencate() {}

std::string ScriviVariazioniPartner(const std::string&) { return ""; }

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

}  // namespace vordan
