#pragma once
// (placeholder: re-dated 2005 apprenticeship dossiers)
#include <filesystem>

#include "dossiers/tabelle_scarico.h"

namespace vordan::dossiers {

// `file` is the full path of ns_ribaltAPP.txt. True when the check ran (a missing file
// included, as its rules say); false when it failed.
bool ControllaPraticheApprendistato2005(db::Connection& connessione,
                                        const std::filesystem::path& file, ModuloScarico modulo);

}  // namespace vordan::dossiers
