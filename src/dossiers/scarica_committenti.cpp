#include "dossiers/scarica_committenti.h"

namespace vordan::dossiers {
bool ScaricaDatiCommittenti(db::Connection&, GestoreTrasferimento&, StatoRichiesta&, const std::filesystem::path&, const PraticaCommittenti&, AvanzamentoCommittenti*) { return false; }
}  // namespace vordan::dossiers
