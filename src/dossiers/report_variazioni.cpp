#include "dossiers/report_variazioni.h"

namespace vordan::dossiers {
std::string ScriviVariazioniPartner(db::Connection&, const std::filesystem::path&, const std::string&) { return ""; }
std::string ScriviVariazioniDeleghe(db::Connection&, const std::filesystem::path&, const std::string&) { return ""; }
}  // namespace vordan::dossiers
