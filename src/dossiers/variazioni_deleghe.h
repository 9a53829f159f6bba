#pragma once
// (placeholder: delegable-item variation control)
#include <filesystem>
#include <string>

namespace vordan::db { class Connection; }

namespace vordan::dossiers {

bool ControllaVariazioniDeleghe(db::Connection& connessione, const std::filesystem::path& cartella,
                                const std::string& numPratica);

}  // namespace vordan::dossiers
