#pragma once
// A run stopped between two commits (the process killed, the machine off) leaves part of
// an import in the database, and only a run that lives to its end puts its safety copy
// back. So a run marks itself under way beside the database while its fresh safety copy
// exists, and the next start that finds the mark puts the copy back: the database is then
// the one before the run, never one between.
#include <string>
#include <system_error>

#include "core/copie_sicurezza.h"

namespace vordan::import {

using vordan::NomeSegnoImport;

// The mark of a run under way, until Togli() or the end of the object's life. It is
// written only when the run's safety copy is there (a run without a copy has nothing to
// go back to), records the copy's size and digest as it reads then, and is removed
// however the run ends. A mark that cannot be written (a full disk, a copy that cannot
// be read) is Mancante(): the run must not start, since a kill after it would leave a
// half import that no start undoes. The run takes it away as soon as its outcome is
// decided: a program that dies while the closing summary or the log is on screen has
// nothing left to undo.
class SegnoImportInCorso {
 public:
  explicit SegnoImportInCorso(const std::string& percorsoDB);
  ~SegnoImportInCorso();
  void Togli();
  bool Mancante() const { return static_cast<bool>(errore_); }
  // Why it could not be written.
  const std::error_code& Errore() const { return errore_; }
  SegnoImportInCorso(const SegnoImportInCorso&) = delete;
  SegnoImportInCorso& operator=(const SegnoImportInCorso&) = delete;

 private:
  std::string segno_;
  std::error_code errore_;
};

// At start-up, before the database is opened: a mark left by a run that never ended puts
// the run's safety copy back over the database (one rename) and tells the user; the mark
// is removed once nothing is left to do. True when the copy was put back.
// The copy goes back only when it passes the check of verifica_copia_import.h (the size
// and digest its mark records, then an opening with the program's key and the engine's
// quick check); one that fails replaces nothing, the mark and the copy stay, and the user
// is told which files they are and what to do before the program ends.
// A mark and a copy are also what a live run leaves beside the database, and the live
// run holds the database exclusively from its command's guard to its outcome: so only a
// start that gets the database's exclusive lock, and holds it through the rename, may
// touch them. A start that finds the database held exclusively leaves them alone,
// silently: the opening that follows refuses as it always does.
// Any other start that finds the mark and copy of a dead run (a CLIENT, which never puts
// a copy back; a SERVER with another workstation connected; a rename that failed) must not
// open the half-imported database: whatever it saved would be thrown away when the copy
// goes back. It tells the user who undoes the import, and ends the program; mark and copy
// stay. A run that dies after this look finds the opening that follows: every opening
// looks again once it holds the lock (core/connessioni.h).
bool RipristinaImportInterrotto(const std::string& percorsoDB);

}  // namespace vordan::import
