#include "dossiers/tipo_scarico_pratica.h"

namespace vordan::dossiers {
void MostraTipoScaricoPratica() {}
}  // namespace vordan::dossiers
