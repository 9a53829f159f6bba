#pragma once
// A freshly created current database in a temporary folder, and the rows of a query as
// text, for comparing with a table of expected rows.
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "temp_folder.h"

namespace vordan::database::prova {

using Righe = std::vector<std::vector<std::string>>;

struct BaseDatiProva {
  vordan::testing::TempFolder cartella;
  db::Connection connessione;
  BaseDatiProva();  // opens a new file and creates the current structure in it
};

// Each value as text: "NULL" for Null, whole numbers and amounts without trailing zeros,
// dates as ISO text.
Righe righe(db::Connection& connessione, std::string_view sql);

}  // namespace vordan::database::prova
