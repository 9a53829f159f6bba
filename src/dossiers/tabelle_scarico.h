#pragma once
// (placeholder: reference tables in the download)
#include <filesystem>

namespace vordan::db { class Connection; }

namespace vordan::dossiers {

// Which download form runs a loader: the own-dossier list or the list of dossiers of
// another lead operator (their loaders differ in detail).
enum class ModuloScarico { Intestatario, NonIntestatario };

// True when no table was asked for or every table asked for was loaded.
bool InstallaAggiornaTabelleScarico(db::Connection& connessione,
                                    const std::filesystem::path& cartella, ModuloScarico modulo);

}  // namespace vordan::dossiers
