#include "dossiers/variazioni_partner.h"

namespace vordan::dossiers {
bool ControllaVariazioniPartner(db::Connection&, const std::filesystem::path&, const std::string&) { return true; }
}  // namespace vordan::dossiers
