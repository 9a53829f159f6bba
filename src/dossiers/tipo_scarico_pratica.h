#pragma once
// (placeholder: download menu)

namespace vordan::dossiers {

// Shows TipoScaricoPratica modally.
void MostraTipoScaricoPratica();

}  // namespace vordan::dossiers
