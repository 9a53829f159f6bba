#pragma once
// Putting back the safety copy <database>_IMPORT that the pre-flight took (Crea_DB_Backup):
// the undo of a whole import.
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

// Closes `connessione` (the daily connection on `percorsoDB`) and renames
// <percorsoDB>_IMPORT over the database file in one step, holding the database's exclusive
// lock across it, then reopens the connection exclusively, as Crea_DB_Backup leaves it. The
// database file is never deleted first: until the rename it is whole, and a rename that
// fails leaves it and the copy as they were. The copy is consumed (it becomes the database).
// Nothing under the copy's name (a link there is checked, and refused): "La base dati di
// BaqckUp non è presente. Non è possibile ripristinarla." and false, the database untouched. A copy that fails the
// check of verifica_copia_import.h is not put back: a message names it, the database and
// why, and the answer is false, both files as they were. Any other failure shows
// "Ripristina_DB_Backup - " number - description (title "DICHIARAZIONE DI SPESA") and answers
// false. Either way the connection is open again when it can be. A copy put back whose
// database then does not open (one already damaged before the import) answers true, the
// undo done, with a message that says so and names the opening's error: the connection then
// stays closed. A database reached through a link is put back where the link leads.
bool Ripristina_DB_Backup(db::Connection& connessione, const std::string& percorsoDB);

}  // namespace vordan::import
