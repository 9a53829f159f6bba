#pragma once
// The CIF steps of the main window's activation: the first filling of the per-dossier
// choices from the central archive, the developer's bypass, the once-per-run check of the
// operator's choice against the archive, and the repair of the per-dossier choices that
// are missing or invalid. The main window hands over its request window and its waiting
// panel; the steps read and write the working connection and the working state.
//
// A failed central read ("Errore") is never a choice here: it is not stored into a
// ForfaitCIF column nor kept as gSceltaForfaitOperatore / gSceltaForfaitPratica.
#include <functional>
#include <string>

#include "cif/servizi_cif.h"

namespace vordan::cif {

// Shows (true) or hides (false) the window's waiting panel.
using MostraAttesa = std::function<void(bool)>;

// The first filling, when some dossier that needs a choice is known neither to
// ConvenzioneSceltaCIFAnnualita nor to PraticheATS: exclusive connection, safety copy,
// download and load of the choices, then the operator's central flag against the local
// choice. Ends the program when the user gives up waiting for the other workstations to
// leave (nothing changed then), when the choices cannot be loaded, when the user refuses the
// removal of contradicting shares, or when printed ones remain. Answers the central flag
// read ("" when the filling did not run) and sets gControlloCIFSessione when it ran.
std::string AggiornaTabellaSceltaPraticheCIF(FinestraRichiesta& f, const MostraAttesa& attesa);

// Under "DEBUG" only, while the check has not run: the question that skips it for the run.
void BypassControlloCIFSessione();

// The once-per-run check when some dossier needs a choice: the operator's central flag,
// then the per-dossier choices. It reports and never ends the program; the caller runs
// the version check after it.
void CtrlCentraleForfaitSessione(FinestraRichiesta& f, const MostraAttesa& attesa);

// The repair of missing or invalid per-dossier choices (skipped when `sceltaCentrale`,
// the filling's answer, is "X"): each invalid dossier takes its central choice, or the
// operator's central flag written for it first. Ends the program when that write fails.
// A dossier the archive cannot be read for stops the repair, left for the next activation.
void AllineaPraticheSenzaScelta(FinestraRichiesta& f, const std::string& sceltaCentrale,
                                const MostraAttesa& attesa);

// --- The steps of the check, exposed for their callers and tests.

// The operator's central flag against the local choice, with the notices of each pair.
// True unless a run-time error was trapped outside "DEBUG".
bool LeggiFlagSceltaCIF(FinestraRichiesta& f);
// True when the dossiers that need a choice carry more than one distinct choice.
bool ControllaSceltaCIFUnica();
// True when such a dossier has a choice other than the operator's and a share not printed.
bool pratichePrecedenteSceltaNonRendicontate();
// True when each of those dossiers has locally the choice the archive gives for it.
bool VerificaPratichePrecGestione(FinestraRichiesta& f);
// Sets aside in PraticheATS the dossiers that need a choice and got none from the archive.
void CaricaPraticheATS();

// The list of contradicting dossiers written by the filling.
inline constexpr const char* FilePresenzaQuoteCIFanomale = "PresenzaQuoteCIFanomale.txt";

}  // namespace vordan::cif
