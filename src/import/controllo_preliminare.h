#pragma once
// The pre-flight check of an import file: the safety copy of the database, the file name
// read back into its parts, the dossier and its state, the shape of every line. Its
// findings go to the import log only.
#include <cstdint>
#include <string>

#include "core/copie_sicurezza.h"

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

using vordan::NomeCopiaImport;

// Closes `connessione` (the daily connection on `percorsoDB`), copies the database byte for
// byte over <percorsoDB>_IMPORT through a temporary file and a rename, and reopens the
// connection exclusively, whatever the installation type (no CLIENT may connect while the
// import may still be undone). A failure shows "Crea_DB_Backup - " number -
// description (title "DICHIARAZIONE DI SPESA"), reopens the connection when it was closed
// here and answers false; the earlier copy, if any, is then left whole.
bool Crea_DB_Backup(db::Connection& connessione, const std::string& percorsoDB);

// The lines of the file that are not the empty string (a line of blanks counts).
std::int64_t Conta_Righe_File(const std::string& percorso);

// Whether every non-empty line (trimmed) begins and ends with `delimitatore` and every
// inner delimiter opens delimiter-separator-delimiter.
bool Ctrl_Delimitatori(const std::string& percorso, char separatore, char delimitatore);

// Whether the file's second line (trimmed) is the operator record "A" of `gruppo` and
// `codice`. A file that cannot be read, or that has fewer than two lines, shows
// "Ctrl_Operatore - " number " - " description (title "DICHIARAZIONE DI SPESA") and
// answers false.
bool Ctrl_Operatore(const std::string& percorso, const std::string& gruppo, const std::string& codice);

// The lines whose second character, once trimmed, is `lettera`: the records of that kind.
std::int64_t Conta_Record_Tipo(const std::string& percorso, char lettera);

// The record every export ends with.
inline constexpr const char* RecordFineFile = "#Z#,#EOF#";

// Whether the file's last non-blank line (trimmed) is the end record: a file without it
// was cut short.
bool FileCompleto(const std::string& percorso);

// The check itself, on the file `percorso` (the text of the file box); ctx.PercorsoFileImport,
// ctx.NomeFileImport and the log are set by the caller. True lets the import go on. Every
// failure, an unexpected one included, is written to the log and answers false.
bool PRIMO_CTRL_File(ContestoImport& ctx, db::Connection& connessione, const std::string& percorso);

}  // namespace vordan::import
