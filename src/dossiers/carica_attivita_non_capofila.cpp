#include "dossiers/carica_attivita_non_capofila.h"

namespace vordan::dossiers {
std::string EstraiOperatoreNonCapofila(std::string_view) { return ""; }
bool CaricaCorsiNonCapofila(db::Connection&, const std::filesystem::path&, const std::string&, const std::string&) { return true; }
}  // namespace vordan::dossiers
