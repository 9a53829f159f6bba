#pragma once
// The activities of an apprenticeship dossier whose lead operator is another agency: its
// corsi.txt may hold the activities of every operator of the dossier, and only this
// installation's operator's are loaded, told by the activity progressive ("A123-1": the
// operator's group letter and code before the first "-").
#include <filesystem>
#include <string>
#include <string_view>

namespace vordan::db { class Connection; }

namespace vordan::dossiers {

// The text before the first "-", or "" when there is none (also when it opens the text).
// Any length is fine.
std::string EstraiOperatoreNonCapofila(std::string_view progressivo);

// Loads the lines of `file` (corsi.txt) whose progressive (field 6) names exactly
// `grupOpe` followed by `operatore`, as CaricaCorsi does (added or overwritten by
// IdAttivita, the same columns, the key-change report), except that GrupOpe is the first
// character of that operator text and Operatore the rest, no dossier key is kept for later
// steps and no retry is offered under "DEBUG". Other operators' lines, and lines whose
// progressive has no "-", are skipped without a word. The file is deleted after a
// complete load; a failure ("Errore <n>", title "Errore") leaves Corsi and the file as
// they were. True when the file was loaded.
bool CaricaCorsiNonCapofila(db::Connection& connessione, const std::filesystem::path& file,
                            const std::string& grupOpe, const std::string& operatore);

}  // namespace vordan::dossiers
