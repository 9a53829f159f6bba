#pragma once
// (placeholder: variation reports)
#include <filesystem>
#include <string>

namespace vordan::db { class Connection; }

namespace vordan::dossiers {

std::string ScriviVariazioniPartner(db::Connection& connessione, const std::filesystem::path& cartella,
                                    const std::string& numPratica);
std::string ScriviVariazioniDeleghe(db::Connection& connessione, const std::filesystem::path& cartella,
                                    const std::string& numPratica);

}  // namespace vordan::dossiers
