#include "dossiers/tabelle_scarico.h"

namespace vordan::dossiers {
bool InstallaAggiornaTabelleScarico(db::Connection&, const std::filesystem::path&, ModuloScarico) { return true; }
}  // namespace vordan::dossiers
