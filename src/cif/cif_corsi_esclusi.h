#pragma once
// The CIF cost shares that sit on activities which may not carry them (path code 3, the
// directive-13 modules that are not their own principal course, direct training under
// client-company management). Called by the start-up and at the end of a download.
//
// The removals delete only what the last listing found and showed: each share listed is
// remembered by its counter, and a removal deletes exactly those shares, in one transaction,
// or nothing at all when one of them is no longer there. A share added after the listing is
// left for the next check, never removed unseen.
#include <string>

namespace vordan {

// One line per share found ("" when none); leaves the direct-training activities found in
// gAttivitaCIFEscluse. Direct training is decided on each activity's own dossier and
// directive; an activity whose dossier's client companies were never downloaded cannot be
// decided: it is neither listed nor removed, and the user is told once.
std::string ElencaCIFCorsiEsclusi();
// Deletes the listed shares of the path-code-3 activities and of the directive-13 modules.
void EliminaCIFCorsiEsclusi();
// Deletes the listed shares of the activities named in gAttivitaCIFEscluse. An id there that
// the last listing did not find refuses the whole removal (error 5).
void EliminaCIFAttivitaElencate();

}  // namespace vordan
