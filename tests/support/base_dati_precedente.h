#pragma once
// Databases as older versions of the program left them: the current structure less what
// the steps from a given one on add, with what they change put back as it was before them
// (the marks of database/generazioni.h), so that a test can run a step on the database it
// meets in an installation.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "database/generazioni.h"
#include "platform/db/connection.h"
#include "platform/db/definitions.h"

namespace vordan::database::prova {

// The structure of a database as data, in creation order.
struct Struttura {
  std::vector<db::TableDef> tabelle;
  std::vector<db::RelationDef> relazioni;
  std::vector<db::QueryDef> query;
};

// The structure a database had before step `primaDi` ran (Corrente: the current one). The
// marks are undone from the last step backwards; a mark that names something the structure
// does not hold at that point throws std::logic_error, naming the mark.
Struttura StrutturaPrecedente(PassoStruttura primaDi);

// Writes at `file` (which must not exist) a database with the program's password and the
// structure before `primaDi`, in one transaction, as crea-base-dati writes the current one.
void CreaBaseDatiPrecedente(const std::filesystem::path& file, PassoStruttura primaDi);

// A current database made one from before the look-up index step: those indexes dropped,
// so that a test may take away the columns they are on.
void TogliIndiciRicerca(db::Connection& connessione);

// The objects of a database's structure, each under a key that names it without regard to
// case ("t:tabella", "t:tabella:c:colonna", "t:tabella:i:indice", "r:relazione", "q:query"),
// with its description: a table with its column names in order; a column with type, size,
// requiredness and default; an index with its columns, primary and unique; a relation; a
// stored query with the column names a reader sees and its text with blanks normalised.
// Every stored query is read through, so a query the database cannot run fails here.
std::map<std::string, std::string> OggettiStruttura(db::Connection& connessione);

// The same as one text, an object a line in the order of the keys, for one EXPECT_EQ.
std::string DescriviStruttura(db::Connection& connessione);

// One table on one line: its columns in order with type, size, requiredness and default,
// then its indexes by name with their columns.
std::string DescriviTabella(db::Connection& connessione, const std::string& tabella);

// A small data set: two expense items with a sub-item each, an operator with a site, a
// dossier of two activities, the CIF pool document "000000" and an invoice, their cost
// shares on the activities and a head-office share, each row with the columns the database
// has (the values the steps up to `primaDi` would have left where they set them).
void RiempiBaseDatiPrecedente(db::Connection& connessione, PassoStruttura primaDi);

}  // namespace vordan::database::prova
