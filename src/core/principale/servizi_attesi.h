#pragma once
// What the start-up road calls in subsystems that are not written yet. Each function
// keeps its final name and answers as "nothing to do / nothing found", so the road runs
// whole; the subsystem that owns it replaces the body.
#include <string>

namespace vordan {

// Operator master data and installation number (server services).
void InstallaAggiorna();

// Dossier download menu and dossier choice windows.
void MostraTipoScaricoPratica();
void MostraSelezion();

// Indirect-cost management.
std::string LeggiSceltaForfaitPratica(const std::string& numPratica, int codDiret,
                                      const std::string& annGest);
std::string ElencaCIFCorsiEsclusi();
void EliminaCIFCorsiEsclusi();
void EliminaCIFAttivitaElencate();

// Partner changes of downloaded dossiers.
std::string ScriviVariazioniPartner(const std::string& numPratica);

// Database maintenance: start-up checks and corrections.
bool ControllaTipoAttRendiconto();
void ControllaQuoteSedeZero();
void ControllaPianoDeiConti2005();
void ControllaSedeOrganismoAnomali();
bool ControllaAssocVoceSpesa();
void CorreggiPartnerDenomNull();
std::string ControllaAnomalieQuoteCIF();
bool ControllaFlagForfaitCIF();
void CorreggiVoceQuoteCIF();
void CorreggiFlagCIF_4_2013();
std::string ControllaTipiAttivitaQuote();
std::string ControllaVociSpesaQuote();
void CorreggiMinuscoleSottoVoci();
void RimuoviQuoteCIFNonCertificate();
void ElencaPraticheDaSbloccare();

}  // namespace vordan
