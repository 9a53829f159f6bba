#pragma once
// What the start-up road calls in subsystems that are not written yet. Each function
// keeps its final name and answers as "nothing to do / nothing found", so the road runs
// whole; the subsystem that owns it replaces the body.
#include <string>

#include "cif/cif_corsi_esclusi.h"
#include "cif/scelta_cif.h"

namespace vordan {

class Selezion;

// Dossier download menu and dossier choice windows.
void MostraSelezion();

// Indirect-cost management (LeggiSceltaForfaitPratica is in cif/scelta_cif.h).

// --- What the main window calls.

// Indirect-cost management: the CIF steps of the main window's activation are in
// cif/allineamento_cif.h.

// --- What the dossier choice calls.

// Indirect-cost management: the change of the operator's CIF mode chosen in the window's
// list, aligned with the central archive through the window's transfer control.
void EseguiVariazioneSceltaCIF(Selezion& selezion);

}  // namespace vordan
