#include "cif/cif_corsi_esclusi.h"

// The indirect-cost consistency checks are not written yet: nothing is found, nothing is
// deleted.
namespace vordan {

std::string ElencaCIFCorsiEsclusi() { return ""; }
void EliminaCIFCorsiEsclusi() {}
void EliminaCIFAttivitaElencate() {}

}  // namespace vordan
