#pragma once
// The two runs of the import window: the ordinary import (every record kind staged,
// checked row by row, committed, its rejected rows logged) and the import into an empty
// database (every kind appended untested, consistency checks at the end, all or nothing).
// Both open the log, let the pre-flight take the safety copy, and end in the closing
// summary, which puts the copy back when the user blocked the import or a step failed.
//
// The runs know nothing of widgets: the window hands over what its controls hold and how
// it shows its waiting panel and step blocks.
#include <functional>
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// What the file box holds while no file is chosen.
inline constexpr const char* NessunFileScelto = "nessuno";

// How a run shows itself on its window; either may be left unbound (the logic alone).
struct VistaImport {
  std::function<void(bool)> PannelloAttesa;  // the waiting panel shown (true) or hidden
  std::function<void(int)> MostraBlocco;     // step block 1 to 7 made visible
};

struct CorsaImport {
  std::string file;                  // the file box's text; NessunFileScelto when none
  bool fermaSuErrore = true;         // stop and ask at every rejected row
  bool chiediSovrascrittura = true;  // ask before overwriting a stored row
  std::string percorsoDB;            // the database the safety copy is taken of
  std::string cartellaProgramma;     // where the log goes when the file's folder will not do
  VistaImport vista;
};

enum class EsitoImport {
  NessunFile,  // no file chosen: told, nothing done
  NonAvviata,  // refused, declined by the user, or the log could not be opened
  Fallita,     // ended at a failed step (the closing put the copy back when it had to)
  Terminata,   // every step passed; the closing summary was shown
};

// The ordinary import. A failure no step traps (a check, a commit, a log writer) is
// reported, and the run ends as an unexpected failure: the safety copy is put back.
EsitoImport ImportaDatiEsterni(ContestoImport& ctx, db::Connection& connessione, const CorsaImport& corsa);

// The import into an empty database (only the CIF pool documents "000000" may be there).
// Every failure after the pre-flight, an unexpected one included, puts the copy back.
// The overwrite option is left as the context holds it; the run always stops at errors.
EsitoImport ImportaSuBaseDatiVuota(ContestoImport& ctx, db::Connection& connessione, const CorsaImport& corsa);

// Every year of the stored head-office shares has its CIF pool document recomputed.
void RicalcolaPoolCIF(db::Connection& connessione);

}  // namespace vordan::import
