#pragma once
// (placeholder: partner variation control)
#include <filesystem>
#include <string>

namespace vordan::db { class Connection; }

namespace vordan::dossiers {

// `cartella` is the program folder (CorsiPartner.txt, CAR, the report). True when the file
// was loaded.
bool ControllaVariazioniPartner(db::Connection& connessione, const std::filesystem::path& cartella,
                                const std::string& numPratica);

}  // namespace vordan::dossiers
