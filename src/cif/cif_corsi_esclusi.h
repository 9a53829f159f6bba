#pragma once
// The CIF cost shares that sit on activities which may not carry them (path code 3, the
// directive-13 modules that are not their own principal course, direct training under
// client-company management). Called by the start-up and at the end of a download.
#include <string>

namespace vordan {

// One line per share found ("" when none); leaves the direct-training activities found in
// gAttivitaCIFEscluse.
std::string ElencaCIFCorsiEsclusi();
// Deletes the shares of the path-code-3 activities and of the directive-13 modules.
void EliminaCIFCorsiEsclusi();
// Deletes the shares of the activities listed in gAttivitaCIFEscluse.
void EliminaCIFAttivitaElencate();

}  // namespace vordan
