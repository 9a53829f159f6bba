#pragma once
// Keeping the course and directive data in order: the checks and corrections that the
// database opening, the reference-table loading and the dossier download run, and the
// cleaning of this workstation's subtotals.
#include <string>

namespace vordan {

// The dossiers of management years after 2007 whose activities were downloaded before the
// path code existed (CodPercorso Null) and carry no share sent with statement R1: one line
// "CodDiret-AnnGest - NumPratica" CR LF each, "" when none. First, in every dossier that has
// an activity with a relationship type, the activities with an empty one are marked 'ZZ'
// with path code 0. Fills gPraticheSenzaPercorso with the dossiers found and gPraticheCorsi
// with every dossier of Corsi (one entry per directive-year). A failure is reported; under
// "DEBUG" the failing step can be run again; the lines gathered so far come back.
std::string ElencaPraticheSenzaPercorso();

// Classifies by regional programme (TipoPOR 4 new, 0 other) every directive-year that has
// an activity not yet classified, all its activities at once. A failure is reported (under
// "DEBUG" the failing step can be run again); the directive-years classified before it
// keep their value, the others wait for the next run.
void AggiornaTipoPor();

// Deletes the directives that no activity uses any more.
void EliminaDirettiveSenzaCorsi();

// Deletes this workstation's (gPostazione) rows of SubTotaliQP; other workstations' stay.
void PulisciSubTotaliQP();

}  // namespace vordan
