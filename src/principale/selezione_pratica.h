#pragma once
// The dossier choice apart from its window: the entries of its three lists (management
// year, directive of the year, dossier of the directive), what it shows of a dossier, and
// the apply that makes the chosen dossier the working one. The working dossier changes
// only through [Impostazioni]: the apply writes the keys there and lets LeggiImpostazioni
// restore them, then computes the dossier's locks.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vordan {

// --- The three lists. Every operator's activities count.

// The management years of the activities, ascending.
std::vector<std::string> CaricaAnniGestione();

struct VoceDirettiva {
  int codice = 0;
  std::string testo;  // the code, two blanks, the description
};
// The directives of the year that have activities and a Direttiva row of that year, by code.
std::vector<VoceDirettiva> CaricaDirettive(const std::string& annGest);

// The dossiers of the directive-year, ascending.
std::vector<std::string> CaricaPratiche(const std::string& annGest, int codDiret);

// --- What the window shows of the choice.

// The training year of a management year: "2004/2005" for "2005"; "" when it is no number.
std::string AnnoFormativoDi(const std::string& annGest);

struct Determina {
  std::string numero;
  std::string data;
};
// The approval determination of the dossier; "" for a value that is missing.
Determina LeggiDetermina(const std::string& annGest, int codDiret, const std::string& numPratica);

inline constexpr const char* DidascaliaCIFForfait = "(pratica con gestione CIF 'a forfait')";
inline constexpr const char* DidascaliaCIFPuntuale = "(pratica con gestione CIF 'puntuale')";
// The caption of the dossier's CIF mode: "" for no dossier, for a directive that asks for
// no CIF choice and for a dossier without a valid choice.
std::string MostraGestioneCIFPratica(const std::string& numPratica, int codDiret,
                                     const std::string& annGest);

// The accounting regime as the window writes it; nothing for a value it does not know.
std::optional<std::string> TestoRegimeContabile(const std::string& regime);

// The entries of the operator's CIF-mode list, and the one its choice selects (-1: none).
std::vector<std::string> VociSceltaGestioneCIF();
int IndiceSceltaGestioneCIF(const std::string& sceltaOperatore);

// --- The apply.

struct SceltaPratica {
  std::string annGest;
  int codDiret = 0;
  std::string numPratica;
};

// Makes the chosen dossier the working one. Refuses, with its message and without writing
// anything, a dossier downloaded before this version of the program (client companies
// never downloaded on a directive that manages them and has a CIF item, or an activity
// without its path code) and a dossier that the restore would not accept (not among the
// working operator's activities, or without its determination). Otherwise writes
// GrupOpe, Operatore, CodDiret, AnnGest, NumPratica and Valuta=EURO into [Impostazioni]
// (put back as they were when a write fails), restores them with LeggiImpostazioni,
// reads the expense-item family, the report activity types, the three locks and the
// dossier's CIF choice, and gives the lock notice; then runs `gestioneCIF` (the window's
// CIF-mode step), flags a statement caller's criteria for reloading and reports the
// documents whose partners are no longer selectable. False when the dossier was refused
// or a failure was reported.
bool ApplicaSelezione(const SceltaPratica& scelta, const std::function<void()>& gestioneCIF);

// The lock notice of the working dossier, at most one: R1 printed, else final statement
// printed, else auditor requested.
void AvvisaBlocchiPratica();

// Whether the dossier choice was opened for a statement form ("RENDICON", "RENDICONR").
bool ChiamatoDaRendiconto();

}  // namespace vordan
