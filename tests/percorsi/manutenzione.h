#pragma once
// The backup window of the main window's command, driven as the user drives it: a backup
// into a chosen archive and the restore of a whole archive.
#include <filesystem>
#include <functional>

#include "percorso.h"

namespace vordan::percorsi {

// The backup window the main window's command leaves open; `azione` acts on its tab
// `scheda` (0 backup, 1 restore), then the tab's exit closes it.
void finestraBackup(Percorso& percorso, int scheda, const std::function<void(forms::Form&)>& azione);

// The backup of the database into `archivio`.
void salvaBackup(Percorso& percorso, const fs::path& archivio);

// The restore of the whole archive `archivio`.
void recuperaBackup(Percorso& percorso, const fs::path& archivio);

}  // namespace vordan::percorsi
