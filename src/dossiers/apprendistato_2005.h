#pragma once
// The check after a download of the directive-13 apprenticeship dossiers that the
// administration moved from management year 2005 to 2007: those the database still holds
// under 2005 are named in a message and in the report
// ElencoPraticheApprendistatoDaAggiornare.txt of the program folder, to be downloaded
// again. Nothing in the database changes.
#include <filesystem>
#include <string>

#include "dossiers/tabelle_scarico.h"

namespace vordan::dossiers {

inline constexpr const char* NomeReportApprendistato2005 =
    "ElencoPraticheApprendistatoDaAggiornare.txt";

// `file` is the full path of ns_ribaltAPP.txt (found without regard to case; field 0 of
// each line is a dossier number); its folder is the program folder, where the report goes.
// A file absent, or no dossier found under 2005: nothing shown, nothing written (an older
// report stays). Both download forms run the same check: each line is looked up in the rows
// as they are at that moment. A failure ends the check without a message (under "DEBUG" the
// developer may run it again); what was shown or written before it stays.
// True when the check ran (a missing file included); false when it failed.
bool ControllaPraticheApprendistato2005(db::Connection& connessione,
                                        const std::filesystem::path& file, ModuloScarico modulo);

}  // namespace vordan::dossiers
