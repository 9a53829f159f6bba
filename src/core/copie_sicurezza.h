#pragma once
// The safety copies of the database file taken before changes that cannot be undone. The
// program never puts them back itself: they are there for the help desk or the user.
#include <filesystem>
#include <string>

namespace vordan {

// Copies `percorso` to `percorso` + "_" + the version stamp ("Quinterell.mdb_365"),
// replacing an earlier copy of that name, names the copy in a message and reopens
// gConnessione exclusively (provider of the settings). A failure is reported ("Crea_DB_Backup
// - " number - description) and the connection reopened all the same. True when the copy
// was made and the connection reopened; a reopening that fails after a failed copy raises
// its error to the caller.
bool Crea_DB_Backup(const std::string& percorso);
// The name of that copy.
std::string NomeCopiaVersione(const std::string& percorso);
// The mark that stands beside that copy while the structure upgrade it protects runs: a
// copy with its mark holds the database as it was before an upgrade that has not finished.
std::string NomeSegnoAggiornamento(const std::string& percorso);

// The import's safety copy (the database file + "_IMPORT"), which its undo puts back, and
// the mark a run under way leaves beside it. Named here, where every subsystem reads them:
// the import writes them, every opening looks for them, a reply bundle may never name them.
// Both are named after the file the path leads to (links followed), as its lock is: every
// workstation finds one mark for one database, whichever road its settings take to it.
std::string NomeCopiaImport(const std::string& percorsoDB);
std::string NomeSegnoImport(const std::string& percorsoDB);
// Whether anything stands under the copy's name for the put-back's check to look at: a
// file, or a link (the check refuses it, wherever it leads, even nowhere).
bool CopiaImportPresente(const std::string& percorsoDB);
// For a database reached through a link, the line that tells which file a put-back of the
// copy replaced (the one the link leads to, which the workstations share) and that the
// link stays; empty for a database under its own name.
std::string FileRipristinatoDietroCollegamento(const std::string& percorsoDB);

// Whether the database carries the mark of an import that never ended, its copy beside it:
// the database may be half imported, and the copy goes back over it at the SERVER's next
// start, throwing away whatever was saved meanwhile. A mark without its copy leaves nothing
// between two states. Only a caller that holds the database's lock may trust the answer
// (a live run holds it exclusively, so a mark seen while holding it was left by a dead run).
bool ImportInterrottoPresente(const std::string& percorsoDB);

// Tells the user that the database must first be put back as it was before the import, at
// the start of the SERVER workstation, and ends the program.
[[noreturn]] void TerminaPerImportInterrotto();

// Copies gPercorsoDB into the program folder as `prefisso` + "_" + ddmmyyyy_hhmmss + "_" +
// the version stamp + ".MDB" and names the copy in a message; a failure shows its
// description. True when the copy was made: a caller that must not go on without one
// can tell. The caller has closed gConnessione.
bool CreaBackupDBVersione(const std::string& prefisso);

// Copies the database file `origine` over `destinazione` while holding it exclusively, so
// that no connection changes it during the copy (3045 while one is open), through a
// temporary file beside the target and a rename: the target ends either as it was or as the
// whole copy, and an earlier file of that name stays until the copy is complete.
void CopiaBaseDati(const std::filesystem::path& origine, const std::filesystem::path& destinazione);

}  // namespace vordan
