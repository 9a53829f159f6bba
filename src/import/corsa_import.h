#pragma once
// What the two import runs share: the start of a run (options, file, counters), the
// emptying of a staging table, the window's panel and step blocks.
#include <functional>
#include <optional>
#include <string>

#include "import/import_interrotto.h"
#include "import/run_import.h"

namespace vordan::import {

// The options, the file's path and name, every counter set to zero; the unexpected-failure
// flag cleared.
void PreparaCorsa(ContestoImport& ctx, const CorsaImport& corsa);

// "DELETE FROM " + the staging table.
void SvuotaAppoggio(db::Connection& connessione, const char* tabella);

inline void Pannello(const CorsaImport& corsa, bool visibile) {
  if (corsa.vista.PannelloAttesa) corsa.vista.PannelloAttesa(visibile);
}
inline void Blocco(const CorsaImport& corsa, int numero) {
  if (corsa.vista.MostraBlocco) corsa.vista.MostraBlocco(numero);
}

// The safety copy as the pre-flight finds it.
// A copy written anew is a new file (written beside the old one, then renamed over it).
struct StatoCopiaImport {
  bool esiste = false;
  unsigned long long file = 0;  // device and inode: which file it is
  unsigned long long dispositivo = 0;
  long long scritta = 0;        // last write, in nanoseconds
};
StatoCopiaImport LeggiStatoCopia(const std::string& percorsoDB);

// After the pre-flight: a copy it did not write anew (the copy failed and the user went on,
// or declined) belongs to an earlier import. Put back by this run's undo, it would replace
// the database with an older one, so it is removed: the undo then finds no copy and leaves
// the database as it is.
void ScartaCopiaNonRinnovata(const std::string& percorsoDB, const StatoCopiaImport& prima);

// The log opened, then the pre-flight with its safety copy (a copy it did not write anew
// discarded), then the mark of the run under way beside its copy (`segno`, which the run
// keeps until its outcome is decided). Nothing when the run may go on; else how it ended:
// not started when the log cannot be opened or the mark cannot be written (the log and
// the user told why: a kill after that point would leave a half import that no start
// undoes), failed when the pre-flight refused the file (the log closed, then
// `chiusuraFallita` tells the user). The hourglass is off on every end.
std::optional<EsitoImport> AvviaCorsa(ContestoImport& ctx, db::Connection& connessione, const CorsaImport& corsa,
                                      std::optional<SegnoImportInCorso>& segno,
                                      const std::function<void()>& chiusuraFallita);

// The "no file chosen" error box; true when it was shown (the run must not start).
bool NessunFile(const CorsaImport& corsa);

// Every step of a run passed: the waiting panel hidden, the normal pointer, the log closed,
// before the closing summary.
void ChiudiCorsaRiuscita(ContestoImport& ctx, const CorsaImport& corsa);

}  // namespace vordan::import
