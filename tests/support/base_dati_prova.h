#pragma once
// A current database in a temporary folder, and the rows of a query as text, for comparing
// with a table of expected rows.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "temp_folder.h"

namespace vordan::database::prova {

using Righe = std::vector<std::vector<std::string>>;

// Writes at `percorso` (which must not exist) a current database, with the program's
// password: a byte copy of the one this process creates, on first use, with the schema
// code. Creating the structure for every case would cost far more than copying a file.
void copiaBaseDatiCorrente(const std::filesystem::path& percorso);

struct BaseDatiProva {
  vordan::testing::TempFolder cartella;
  db::Connection connessione;
  BaseDatiProva();  // a current database, Quinterell.mdb in `cartella`, open shared
};

// Each value as text: "NULL" for Null, whole numbers and amounts without trailing zeros,
// dates as ISO text.
Righe righe(db::Connection& connessione, std::string_view sql);

}  // namespace vordan::database::prova
