#pragma once
// The empty database that an installation ships, written by the crea-base-dati tool.
#include <filesystem>

namespace vordan {

// Writes at `percorso` a new database file with the program's password and the current
// structure. An existing file is never touched: error 58 (file already exists). A failure
// leaves no file behind; errors are RuntimeErrors with number and description.
void CreaBaseDatiVuota(const std::filesystem::path& percorso);

}  // namespace vordan
