#pragma once
// The rules around the operator's CIF choice that the alignment with the central archive
// and the change of the choice share: the central-local pair and what it says, the guarded
// writes of the local choice, the caption of the contrary mode and the count of CIF shares
// on the dossiers of a pending variation. The reads are in cif/scelta_cif.h.
#include <string>
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan {

// The central flag as read: "S", "N" or "X" (nothing recorded centrally). Anything else,
// "" and "Errore" (a failed read) included, is no answer at all.
bool FlagCentraleLetto(std::string_view flagCentrale);

// A local choice that may be stored: "S" (flat rate) or "N" (head-office shares).
bool SceltaLocaleValida(std::string_view scelta);

// The central flag, "-" and the local choice: "S-N", "X-", "S-".
std::string CoppiaCentraleLocale(std::string_view flagCentrale, std::string_view sceltaLocale);

// What a central-local pair says. A central flag that was not read (FlagCentraleLetto
// false) is always NonConfrontabile, so a failed read can never be taken for a choice.
enum class EsitoCoppia {
  Allineate,         // "S-S", "N-N"
  NessunaScelta,     // "X-"
  SoloLocale,        // "X-S", "X-N": the local choice is not recorded centrally
  SoloCentrale,      // "S-", "N-": the central choice is not recorded locally
  Discordanti,       // "S-N", "N-S"
  NonConfrontabile,  // anything else
};
EsitoCoppia ClassificaCoppia(std::string_view flagCentrale, std::string_view sceltaLocale);

// Clears Operatore.ForfaitCIF on every row. Database errors go to the caller.
void AzzeraSceltaForfaitOperatore(db::Connection& connessione);

// Writes `scelta` into Operatore.ForfaitCIF on every row. Only "S" and "N" are written:
// anything else (a failed central read's "Errore", "X", "") raises error 5 and changes
// nothing. Database errors go to the caller.
void ScriviSceltaForfaitOperatore(db::Connection& connessione, std::string_view scelta);

// The mode of the CIF shares that contradict `scelta`, as put after "Sono presenti quote
// parte CIF gestite nella modalità ": "N" gives the flat-rate caption, "S" and "X" the
// head-office one, anything else (lower case included) "".
std::string DescrizioneModalitaContraria(std::string_view scelta);

// The CIF shares on item 'q', sub-item 31 of the activities of the dossiers that
// VariazioneSceltaCIFAnnualita marks 'S': with `modalita` "N" the per-year (head-office)
// shares, with "S" the flat-rate ones. Any other mode raises error 3001.
long ContaQuoteCIFVariazione(db::Connection& connessione, std::string_view modalita);

}  // namespace vordan
