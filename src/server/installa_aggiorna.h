#pragma once
// The operator's installation or update at start-up: a database without operator gets one
// from the operator service (through the installation dialog, oper.txt and compo.txt) and
// its accounting regime; the operator files left in the program folder update it; and
// every operator without an installation number is given one by the installation-number
// dialog.
#include <string>

namespace vordan::db {
class Connection;
}
namespace vordan::database {
class AvanzamentoCaricamento;
}

namespace vordan::server {

// Run once by the start-up, after the database has been opened and brought up to date.
// `finestra` is the start-up window: it shows itself with the title "INSTALLAZIONE" or
// "AGGIORNAMENTO" and the loaders report their progress to it. Returns normally or ends
// the program (closing the connection first where the installation cannot go on).
//
// An installation is one unit of work: the operator rows, its components and its regime
// are kept only together, so a start that ends halfway leaves no operator and the next
// start installs again.
void InstallaAggiorna(db::Connection& connessione, database::AvanzamentoCaricamento& finestra);

// Asks for the accounting regime until the answer is S or F (either case): "S" or "F".
std::string ChiediRegimeContabile();

// Whether the first operator row has a code. A table without rows raises run-time error
// 3021 to the caller.
bool OperatorePresente(db::Connection& connessione);

}  // namespace vordan::server
