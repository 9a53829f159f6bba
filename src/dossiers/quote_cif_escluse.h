#pragma once
// At the end of a download: the CIF cost shares found on activities that may not carry them
// (path code 3, directive-13 modules that are not their own principal course, direct
// training under client-company management) are shown to the user, listed in a report of
// the folder ResocontiVD and removed. The user is informed, not asked.
#include <functional>
#include <string>

namespace vordan::db { class Connection; }

namespace vordan::dossiers {

// The listing and the two removals the check runs; by default those of the CIF module
// (cif/cif_corsi_esclusi.h), which work on the shared connection.
struct OperazioniQuoteCIFEscluse {
  std::function<std::string()> elenca;             // the list; leaves gAttivitaCIFEscluse
  std::function<void()> eliminaCorsiEsclusi;       // path code 3 and directive-13 modules
  std::function<void()> eliminaAttivitaElencate;   // the activities in gAttivitaCIFEscluse
};
OperazioniQuoteCIFEscluse OperazioniQuoteCIFEsclusePredefinite();

// Nothing found: nothing shown, written or removed. Failures are raised to the caller; what
// was removed before one stays removed.
void ControllaQuoteParteCIF(db::Connection& connessione);
void ControllaQuoteParteCIF(db::Connection& connessione, const OperazioniQuoteCIFEscluse& operazioni);

}  // namespace vordan::dossiers
