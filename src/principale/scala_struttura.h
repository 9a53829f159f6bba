#pragma once
// The structure ladder of the start-up: it recognises a database written by an older
// version of the program by what it lacks and, on the SERVER, runs each missing structure
// step in order, with the checks and corrections of every start standing between them. A
// CLIENT never changes the structure: it stops with its message. A step that fails has
// left the database as it was and shown its message; the program ends, and the next
// start runs the step again.
#include <functional>
#include <string_view>

namespace vordan::db {
class Connection;
}
namespace vordan::database {
class AvanzamentoCaricamento;
}

namespace vordan {

// What the ladder asks of the database and the steps it runs: by default the program's
// own. A test replaces some of them to follow the ladder's choices.
struct PassiStruttura {
  PassiStruttura();  // the program's own

  // The probes, on the daily connection.
  std::function<bool(std::string_view campo, std::string_view tabella)> esisteCampo;
  std::function<bool(std::string_view tabella)> esisteTabella;
  // The defined size of a text column; 0 when the column is missing.
  std::function<int(std::string_view tabella, std::string_view colonna)> dimensioneColonna;
  std::function<bool(std::string_view tabella, std::string_view indice)> esisteIndice;

  // The steps. Each answers false when it failed (its message given, the database as it
  // was). The 2.6.0 check reads the daily connection, every other the structure one.
  using Passo = std::function<bool(db::Connection&)>;
  Passo verificaStrutturaDB260;
  Passo aggiornaStrutturaDB260;
  // The 3.1.0 step runs the credit-note check it is given inside its own unit of work.
  std::function<bool(db::Connection&, const std::function<void(db::Connection&)>&)>
      aggiornaStrutturaDB310;
  Passo aggiungiCampiDB310;
  Passo creaQueryDB310;
  Passo aggiornaStrutturaDB320;  // with the accounting-regime question
  Passo aggiornaStrutturaDB330;
  Passo aggiornaStrutturaDirettiva;
  Passo aggiornaStrutturaSottoVoci;
  Passo aggiornaStrutturaPartnerDelega;
  Passo aggiornaStrutturaDB332;
  Passo aggiornaStrutturaDB334;
  Passo aggiornaStrutturaDB351;
  Passo aggiornaStrutturaDB353;
  Passo aggiornaStrutturaDB355;
  Passo aggiornaStrutturaDB356;
  Passo aggiornaStrutturaCorsiCUP;
  Passo aggiornaStrutturaIndici;  // the look-up indexes
  // The verifier of every start on the SERVER.
  Passo verificaStrutturaDB;
  // The credit-note check that goes with the 3.1.0 queries (it may end the program).
  std::function<void(db::Connection&)> controllaNoteAccredito;
};

// Runs the ladder on the open daily connection (gConnessione), which it leaves open. The
// reference-table load it may run shows its progress on `avanzamento`. Ends the program
// where the database cannot be used as it is; errors of the engine are raised.
void ScalaStruttura(database::AvanzamentoCaricamento& avanzamento,
                    const PassiStruttura& passi = PassiStruttura());

}  // namespace vordan
