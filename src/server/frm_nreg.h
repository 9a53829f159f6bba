#pragma once
// The installation-number dialog (FrmnReg): asks the administration's NREG service for
// the installation number of one operator and records it in Installazione.
#include <optional>
#include <string>
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan::server {

// Shown modally for the operator of that group and code (its caption gets " - group.code").
// Returns after the row has been written, or when the user closed the window (no row: the
// next start asks again); its Annulla and the failures it cannot recover from end the
// program. A failure to write the row is raised to the caller with the dialog usable again.
void MostraFrmnReg(db::Connection& connessione, const std::string& gruppo,
                   const std::string& operatore);

// The installation number in the service's reply: blanks and line ends around it dropped,
// the rest digits only, above 0 and within the column (a Long). Anything else (an error
// page, an empty reply, "12abc", a number too large) is none: such a reply must never be
// stored as a number.
std::optional<long> LeggiNumeroInstallazione(std::string_view risposta);

}  // namespace vordan::server
