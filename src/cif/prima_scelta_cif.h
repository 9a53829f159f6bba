#pragma once
// The operator's first choice of the CIF mode, from the dossier-download menu: registered in
// the central archive, or copied from it when the archive already holds one. Later changes
// belong to the dossier choice (variazione_scelta_cif.h).
#include <string>

namespace vordan::cif {

struct FinestraRichiesta;
struct RichiesteSceltaCif;

// Writes the choice ("S" or "N") into Operatore.ForfaitCIF on every row. Anything else, a
// failed central read's "Errore" included, raises error 5 and writes nothing.
void ScriviSceltaForfaitCIFlocale(const std::string& scelta);

// The menu command: what the local choice, the central flag and the user's answer call for.
void SceltaGestioneCIF(const RichiesteSceltaCif& richieste);
// The same through the requests of the menu window `f`.
void SceltaGestioneCIF(FinestraRichiesta& f);

}  // namespace vordan::cif
