#pragma once
// The schema by area. Each function builds the definitions of one group of tables;
// schema.cpp puts them together. Kept apart so that each area reads on its own.
#include <string_view>
#include <vector>

#include "platform/db/definitions.h"

namespace vordan::database {

std::vector<db::TableDef> tabelleOperatoreCorsi();      // operator, sites, activities, partners
std::vector<db::TableDef> tabelleGiustificativi();      // documents, shares, subtotals, totals
std::vector<db::TableDef> tabelleTrasmissione();        // transmission counter and diary
std::vector<db::TableDef> tabelleSceltaCIF();           // CIF choice of the dossiers
std::vector<db::TableDef> tabelleRiferimento();         // decoding tables of the administration
std::vector<db::TableDef> tabelleAppoggioImport();      // the import's _PROVVI staging tables
std::vector<db::TableDef> tabelleLavoroPermanenti();    // work tables a stored query reads
std::vector<db::TableDef> tabelleLavoroOccasionali();   // work tables made and dropped by owners

std::vector<db::RelationDef> relazioni();

// The table of that name in a list, without regard to case; throws std::out_of_range.
const db::TableDef& trovaTabella(const std::vector<db::TableDef>& tabelle, std::string_view nome);

}  // namespace vordan::database
