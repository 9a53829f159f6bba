#pragma once
// The consistency of the per-dossier CIF choices with the CIF shares: the dossiers whose
// choice is missing or invalid, the dossiers holding shares of the kind their choice
// excludes, and the removal of those shares. Lists are plain text for the caller to show.
//
// No removal here deletes shares its caller has not counted: the caller counts them with
// the matching Conta... routine, shows them to the user and, once confirmed, passes the
// count on. The removal runs in one transaction and deletes nothing when it would delete
// another number of shares (error 5): the data changed after the user saw them.
#include <string>

namespace vordan {

// True when no activity of a directive that requires the choice belongs to a dossier known
// neither to ConvenzioneSceltaCIFAnnualita nor to PraticheATS.
bool EsistonoPraticheSenzaSceltaCIF();

// CR LF and the dossier, for each dossier whose choice excludes CIF shares it holds ("S"
// with per-year shares, "N" with flat-rate ones); the second counts printed shares only.
std::string ElencaPraticheSceltaIncoerente();
std::string ElencaPraticheStampateIncoerenti();

// The not-printed shares EliminaCIFIncoerenti would delete.
long ContaCIFIncoerenti();
// Deletes, in every dossier with a choice, the not-printed shares of the other kind.
void EliminaCIFIncoerenti(long quoteConfermate);

// The dossier's not-printed flat-rate (per-year) shares go; the number deleted.
long EliminaCIFForfaitPratica(const std::string& NumPratica);
long EliminaCIFAnnualitaPratica(const std::string& NumPratica);

// The shares, printed or not, of the kind `Scelta` ("S" or "N") excludes, on the dossiers of
// `Tabella` (ConvenzioneSceltaCIFAnnualita or VariazioneSceltaCIFAnnualita; any other name
// raises error 5). Another choice counts and deletes nothing.
long ContaCIFModalitaContraria(const std::string& Tabella, const std::string& Scelta);
void EliminaCIFModalitaContraria(const std::string& Tabella, const std::string& Scelta,
                                 long quoteConfermate);

// Each dossier needing a choice without one, then each dossier whose choice is invalid;
// the dossier and CR LF each.
std::string ElencaPraticheSenzaScelta();
// The first dossier with an invalid choice, "" when none.
std::string ElencaPraticheSceltaNonValida();

}  // namespace vordan
