#pragma once
// The per-dossier CIF-choice files the CIF requests write into the program folder, and
// their loaders: SceltaCifPratiche.txt into ConvenzioneSceltaCIFAnnualita,
// VerificaCifPratiche.txt and VariazioneCifPratiche.txt into VariazioneSceltaCIFAnnualita.
// Each line "#CodDiret#,#AnnGest#,#NumPratica#,#central code#" (further fields unread);
// empty lines and "EOF" lines carry no record, and reading goes on after an "EOF".
#include <filesystem>
#include <string>
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan {

enum class FileSceltaCif { Scelta, Verifica, Variazione };

// The file's name in the program folder ("SceltaCifPratiche.txt", ...).
std::string NomeFileSceltaCif(FileSceltaCif file);

// The local choice a central code stands for in that file: "F" (flat rate) and "R"
// (head-office shares) give "S" and "N", except in the variation file, which lists each
// dossier with the code it has before the change and so gives the opposite. Exact
// comparison; any other code, "" included, gives "" (no choice).
std::string SceltaLocaleDaCodiceCentrale(FileSceltaCif file, std::string_view codiceCentrale);

// Loads the file of `cartella` (found without regard to case) in one transaction: the
// variation table is emptied first for the verification and variation files; each
// dossier's row is added or updated (NumPratica, CodDiret, AnnGest, ForfaitCIF only, so
// other columns of an existing row keep their values); a dossier listed twice keeps the
// later line. Then the file goes to CAR/<name>.car. A missing file or any bad line (a
// record that cannot be parsed, a directive code that is not a whole number from 0 to 255,
// a dossier number empty or holding a quote, a value a column cannot hold) is shown as
// the error number, a blank and its description, and leaves the tables as they were and
// the file where it is; under "DEBUG" an OK on an empty message runs the load again.
// True when the file was loaded and moved.
bool CaricaFileSceltaCif(db::Connection& connessione, const std::filesystem::path& cartella,
                         FileSceltaCif file);

// The same on the working connection and the program folder.
bool CaricaSceltaCifPratiche();
bool CaricaVerificaCifPratiche();
bool CaricaVariazioneCifPratiche();

}  // namespace vordan
