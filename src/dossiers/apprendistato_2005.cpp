#include "dossiers/apprendistato_2005.h"

namespace vordan::dossiers {
bool ControllaPraticheApprendistato2005(db::Connection&, const std::filesystem::path&, ModuloScarico) { return true; }
}  // namespace vordan::dossiers
