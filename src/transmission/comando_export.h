#pragma once
// The export command of the export window, without the window: the user picks the
// destination folder, the run writes the working dossier's file straight into it, and the
// user is told where it went. The file never exists in two places, so nothing is copied
// or deleted afterwards.
#include <string>

#include "transmission/chiave_export.h"

namespace vordan::transmission {

inline constexpr const char* TitoloSceltaCartella =
    "Selezionare la cartella di destinazione dell'export";
// The title of a failure of the command itself (a folder that cannot take the file).
inline constexpr const char* TitoloErroreCartella = "Errore sul floppy disk";

// The closing message: "Esportazione effettuata." with the file and the folder (which ends
// with "/").
std::string MessaggioEsportazione(const std::string& nome, const std::string& cartella);

// Runs the command for the working dossier (stato()) on the shared connection, in the
// given layout. Answers the file written ("" when the user cancelled, declined to replace
// a file, or the export failed: each failure has been shown) and keeps it in
// gNomeFileEsportato. A cancelled folder choice touches nothing, the counter included; so
// does a folder that cannot take the file, which is told before any number is taken.
std::string EseguiExport(Layout layout);

}  // namespace vordan::transmission
