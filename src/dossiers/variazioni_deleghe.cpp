#include "dossiers/variazioni_deleghe.h"

namespace vordan::dossiers {
bool ControllaVariazioniDeleghe(db::Connection&, const std::filesystem::path&, const std::string&) { return true; }
}  // namespace vordan::dossiers
