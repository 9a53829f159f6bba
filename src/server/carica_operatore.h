#pragma once
// The loaders of the operator files that the operator service delivers into the program
// folder: oper.txt into the table Operatore, compo.txt into Componenti. The start-up
// installs (adds rows only) or updates (rewrites the row of the same key, adds the rest)
// and shows its progress; the main window's update command loads without progress.
//
// Each file is loaded in one transaction: a loader that fails leaves its table as it was.
// What each one says about an empty file or a failure, and whether it then ends the
// program (closing the connection first), differs: see each below.
#include <filesystem>
#include <string_view>

namespace vordan::db {
class Connection;
}
namespace vordan::database {
class AvanzamentoCaricamento;
}

namespace vordan::server {

// Start-up installation. An empty file, or a failure: the message, every Operatore row
// deleted (so that the next start installs again), the connection closed, the end.
void InstallaOperatori(db::Connection& connessione, const std::filesystem::path& file,
                       std::string_view tabella, database::AvanzamentoCaricamento& avanzamento);
// The same for the components; after a failure the connection stays open.
void InstallaComponenti(db::Connection& connessione, const std::filesystem::path& file,
                        std::string_view tabella, database::AvanzamentoCaricamento& avanzamento);

// Start-up update. An empty oper.txt changes nothing and says nothing (true); an empty
// compo.txt says so and answers false. A failure: the message, the connection closed, the
// end.
bool AggiornaOperatori(db::Connection& connessione, const std::filesystem::path& file,
                       std::string_view tabella, database::AvanzamentoCaricamento& avanzamento);
bool AggiornaComponenti(db::Connection& connessione, const std::filesystem::path& file,
                        std::string_view tabella, database::AvanzamentoCaricamento& avanzamento);

// The main window's update command. CaricaOperatori: an empty file ends the program, a
// failure is reported and answers false. CaricaComponenti: an empty file is reported
// (false), a failure ends the program.
bool CaricaOperatori(db::Connection& connessione, const std::filesystem::path& file,
                     std::string_view tabella);
bool CaricaComponenti(db::Connection& connessione, const std::filesystem::path& file,
                      std::string_view tabella);

// Deletes oper.txt and compo.txt from the program folder. A file that is not there raises
// run-time error 53 to the caller; one that stays after its deletion was tried is named
// in a message, and the connection is closed and the program ends.
void CancellaFileOperatore(db::Connection& connessione);

// The connection closed, then the end of the program: how the loaders stop after a failure,
// and the start-up's installation with them.
[[noreturn]] void ChiudiETermina(db::Connection& connessione);

}  // namespace vordan::server
