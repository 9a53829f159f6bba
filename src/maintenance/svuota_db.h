#pragma once
// The data work of emptying the database: the cost shares of chosen dossiers, the
// head-office CIF shares and pools of chosen CIF years, or every document with all its
// shares. Each routine is one transaction: a failure raises its error and leaves every
// row as it was. A document that goes takes its cost shares with it through the cascading
// relation of documents and shares.
//
// The routines that recompute (the first two) must be given the daily connection: the
// yearly CIF pools are rewritten on it, inside the routine's transaction.
#include <functional>
#include <string>
#include <vector>

namespace vordan::db {
class Connection;
}

namespace vordan::maintenance {

// Told before the recomputation of the remaining amounts, inside the routine's
// transaction (the caller shows its notice there); may be empty.
using AvvisoRicalcolo = std::function<void()>;

// Deletes every cost share on the activities of the listed dossiers (ordinary, flat-rate
// and yearly CIF shares alike), then gives back the remaining amounts (RicalcolaRimanenze).
// An empty entry of the list names no dossier.
void EliminaQuotePratiche(db::Connection& connessione, const std::vector<std::string>& pratiche,
                          const AvvisoRicalcolo& avviso = {});

// Deletes the head-office shares and the CIF pool documents ("000000") of the years, and
// with each pool the cost shares that spread it over activities. The documents that lose
// head-office shares are recomputed, and so are those of the listed dossiers, though none
// of their shares goes. Then RicalcolaRimanenze, which rewrites the pools of the years left.
void EliminaQuoteAnnualita(db::Connection& connessione, const std::vector<std::string>& pratiche,
                           const std::vector<long>& annualita, const AvvisoRicalcolo& avviso = {});

// Deletes every document (and so every cost share), every head-office share, the
// per-activity print totals and the per-workstation subtotals. Dossiers, activities, the
// operator and the reference tables stay.
void SvuotaBaseDati(db::Connection& connessione);

// The recomputation after a deletion, inside the caller's transaction: every document
// whose euro remaining amount is 0 (the CIF pools and the flat-rate document apart) gets
// its total less its own operator's cost shares and its head-office shares, to the cent,
// and the lire amount from it; then each CIF year that still has head-office shares has
// its pool rewritten, in ascending order. A document with no total raises 94.
void RicalcolaRimanenze(db::Connection& connessione);

// The deletion list of the window: never without an element, the empty list being one
// empty entry. Seleziona adds a dossier once; Deseleziona puts the last element in place
// of the one it removes.
using ElencoPratiche = std::vector<std::string>;
ElencoPratiche ElencoVuoto();
bool ElencoSenzaPratiche(const ElencoPratiche& elenco);
void Seleziona(const std::string& numPratica, ElencoPratiche& elenco);
void Deseleziona(const std::string& numPratica, ElencoPratiche& elenco);

// A row of the dossier grids: NumPratica, codDiret, AnnGest, DataDetermina, NumDetermina,
// as text.
using RigaPratica = std::vector<std::string>;
// The dossiers that have cost shares, once per distinct row, by directive and year.
std::vector<RigaPratica> PraticheConQuote(db::Connection& connessione);
// The same rows, only of the listed dossiers.
std::vector<RigaPratica> PraticheDaCancellare(db::Connection& connessione, const ElencoPratiche& elenco);

// An entry of the year list: the period it covers under the operator's accounting regime
// ("Dal 01/09/2005 al 31/08/2006") and the CIF year as a number.
struct VoceAnnualita {
  std::string testo;
  long anno = 0;
};
// The CIF years of the head-office shares of every operator, by year.
std::vector<VoceAnnualita> AnnualitaCIF(db::Connection& connessione);

}  // namespace vordan::maintenance
