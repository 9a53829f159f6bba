#pragma once
// (placeholder: activities of a dossier of another lead operator)
#include <filesystem>
#include <string>
#include <string_view>

namespace vordan::db { class Connection; }

namespace vordan::dossiers {

std::string EstraiOperatoreNonCapofila(std::string_view progressivo);

// True when the file was loaded.
bool CaricaCorsiNonCapofila(db::Connection& connessione, const std::filesystem::path& file,
                            const std::string& grupOpe, const std::string& operatore);

}  // namespace vordan::dossiers
