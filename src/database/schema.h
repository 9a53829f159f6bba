#pragma once
// The current structure of the local database as data: every table with its columns (in
// their order, with Jet type, size, requiredness and default), its keys, and the relations.
// The empty database is created from it, and the structure-upgrade steps take their column
// definitions from here so that an upgraded database ends up with the same columns.
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/definitions.h"

namespace vordan::database {

// Every table of a current database, in creation order.
const std::vector<db::TableDef>& tabelleCorrenti();

// The relations of a current database.
const std::vector<db::RelationDef>& relazioniCorrenti();

// A relation of the current schema by name, without regard to case; throws std::out_of_range.
const db::RelationDef& relazioneCorrente(std::string_view nome);

// A table of the current schema by name, compared without regard to case as Jet does.
// Throws std::out_of_range for a name the schema does not hold.
const db::TableDef& tabella(std::string_view nome);

// A column of a table of the current schema, names compared without regard to case.
// Throws std::out_of_range when the table or the column is unknown.
const db::ColumnDef& colonna(std::string_view nomeTabella, std::string_view nomeColonna);

// Work tables that reports, exports and downloads make when they run and drop afterwards
// (the structure of a "SELECT ... INTO"). They are not part of the empty database;
// their owners create them from these definitions so that the columns keep their types and
// their case-insensitive text comparison.
const std::vector<db::TableDef>& tabelleLavoro();

// A work table of tabelleLavoro() by name, without regard to case; throws std::out_of_range.
const db::TableDef& tabellaLavoro(std::string_view nome);

// The structure a "SELECT origine.* INTO nome" gives: the same columns, names, types and
// sizes, counters turned into plain Long, nothing required, no defaults and no index.
db::TableDef copiaStruttura(const db::TableDef& origine, std::string nome);

}  // namespace vordan::database
