#pragma once
// The download menu (TipoScaricoPratica): the operator's own dossiers, the dossiers of
// another lead operator, the refresh of the course data already downloaded, the CIF-mode
// choice and help. Its first activation in a run of the program checks the version.

namespace vordan::dossiers {

// Shows TipoScaricoPratica modally.
void MostraTipoScaricoPratica();

}  // namespace vordan::dossiers
