#pragma once
// The head-office CIF shares on the roads: the dossier whose directive has a CIF item, the
// window opened from the main window, the CIF invoice chosen for a new share.
#include <functional>

#include "percorso.h"

namespace vordan::percorsi {

// The first of the operator's own dossiers whose directive has a CIF item.
PraticaDemo praticaConVoceCIF();

// What the user does in the head-office CIF shares window opened from the main window;
// asserts that it opened.
void nellaFinestraSede(Percorso& percorso, const std::function<void(forms::Form&)>& azione);

// The CIF invoice (document 000001) chosen in the picker the next New opens.
void scegliFatturaCIF(Percorso& percorso);

}  // namespace vordan::percorsi
