#pragma once
// The change of the operator's CIF mode chosen in the dossier choice's list, run when the
// user confirms the window: compared with what the window showed and with the central flag,
// it only aligns the local data, registers a choice the archive lacks, or carries out a real
// change (checks on the latest and previous management years, download of the dossiers
// concerned, counted and confirmed removal of the CIF shares of the other mode, central
// write, verification, local alignment). A failed central read or write leaves the local
// data as they were.
#include <string>
#include <string_view>

namespace vordan::cif {

struct FinestraRichiesta;
struct RichiesteSceltaCif;

// The texts of the window's list, in their order.
inline constexpr std::string_view VoceSceltaNonOperata = "Scelta non ancora operata.";
inline constexpr std::string_view VoceSceltaForfait = "Tramite forfetizzazione CIF.";
inline constexpr std::string_view VoceSceltaSede =
    "Tramite Quote Parte Sede-Organismo (CIF non forfetizzati)";

// The list's text as a code: "X" (no choice, the empty text too), "S", "N", or "" for a text
// that is none of the items. Exact comparison.
std::string LeggiSceltaCIFCombo(std::string_view testo);

// The latest management year and its earliest activity start, as the central archive gives
// them; both empty until a check allows the change.
struct AnnualitaVariazione {
  std::string annoGestioneMax;
  std::string dataInizioMinima;
};

// What the checks of a change found.
enum class EsitoControlliVariazione {
  Consentita,     // nothing blocks the change
  NonConsentita,  // refused, its messages shown
  NonCompletati,  // a list came back empty or unread: no list to judge by, nothing shown
};

// Whether the central archive allows a change: no dossier of the latest year at state 40 or
// later, every dossier of the year before at state 40 (each list answers a text holding
// "nessuna" for none). The blocking list is shown and written to
// ElencoPraticheBloccantiVariazioneCIF.txt or ElencoPraticheNonRendicontate.txt of the
// program folder. A list that did not come (empty, or the read failed) shows nothing and
// writes no file: NonCompletati. Ends the program when the archive knows no start date.
EsitoControlliVariazione PraticheCifModificabili351(const RichiesteSceltaCif& richieste,
                                                    AnnualitaVariazione& annualita);

// True when the central archive gives the first dossier of VariazioneSceltaCIFAnnualita the
// choice the table holds for it; every failure answers false.
bool VerificaSceltaInCentrale(const RichiesteSceltaCif& richieste);

// True when no dossier holds different choices in ConvenzioneSceltaCIFAnnualita and
// VariazioneSceltaCIFAnnualita (a dossier of one table only, or a Null, does not count).
bool VerificaSceltePraticheAllineate();

// `nuovaScelta` into Operatore.ForfaitCIF, and the choices of VariazioneSceltaCIFAnnualita
// into the dossiers ConvenzioneSceltaCIFAnnualita already has; one transaction.
void AllineaDatiConvenzionieOperatoreLocale(const std::string& nuovaScelta);

// The change, given the list's text now and at the window's first activation. May end the
// program (the central choices cannot be downloaded, or no start date is known).
void EseguiVariazioneSceltaCIF(const RichiesteSceltaCif& richieste, const std::string& testoCombo,
                               const std::string& testoIniziale);
// The same through the requests of the dossier-choice window `f`. A request that the window
// cancels (its Annulla while the request waits) ends the change with one message,
// "Operazione annullata.", the local data as they were.
void EseguiVariazioneSceltaCIF(FinestraRichiesta& f, const std::string& testoCombo,
                               const std::string& testoIniziale);

}  // namespace vordan::cif
