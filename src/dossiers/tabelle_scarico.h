#pragma once
// The reference tables that come with a dossier download: when a marker file (installa.tab
// or aggiorna.tab) lies in the program folder, each table file there is loaded into its
// table and moved into TabDecodCar, with the loader the start-up uses under the download's
// rules (fields trimmed, the download's wording, a failed table ending the load, not the
// program).
#include <filesystem>

namespace vordan::db { class Connection; }

namespace vordan::dossiers {

// Which download form runs a loader: the own-dossier list or the list of dossiers of
// another lead operator (their loaders differ in detail).
enum class ModuloScarico { Intestatario, NonIntestatario };

// Loads the tables of `cartella` (the program folder) that a marker asks for, in the
// download's order; the form of another lead operator's dossiers leaves out
// VociSpesaDirettiva, whose file stays where it is. Each table loads in one transaction.
// A failed table is reported and stops the load with that table as it was; its file is set
// aside in TabDecodCar as .bad and the marker removed, so that the start-up does not load
// the same refused file again at every start (the next download brings its files and its
// marker afresh); a failed move or marker removal is reported too. Answers true when no
// table was asked for or every table asked for was loaded (both markers: the warning,
// nothing loaded, true). The empty-file question's No ends the program, as its text says.
bool InstallaAggiornaTabelleScarico(db::Connection& connessione,
                                    const std::filesystem::path& cartella, ModuloScarico modulo);

}  // namespace vordan::dossiers
