#pragma once
// The walk that every check of the staged rows follows: the rows of one staging table that
// neither a loader nor an earlier check has rejected (ERRORE Null), in file order
// (NUM_RIGA); the first failed test of a row written into its ERRORE as the column it
// names, " - " and the message, and saved at once; the per-row prompt while the user asks
// to stop at every error; the end of the walk when the user blocks the import there. A
// rejected row is visited by no later check and is not committed.
//
// The rows are read once, as the walk begins (every column, or those the check names), in
// the order they lie when that is already file order, else sorted; the values are written into the rows by
// their row id (prepared statements per set of columns), not through a recordset: the
// staging tables have no key, and no other user writes them meanwhile. A refused row and
// a row a check saves (update()) are written at once; the values of the rows that pass
// are written a block of rows at a time, always before the next of those writes, a
// prompt or the end of the walk, so whatever reads the staging table after update() sees
// every row visited before.
//
// Also the three steps of the CIF documents (records E): the yearly CIF pools brought up to
// date, then the staged rows through the same document checks as records B.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/variant.h"

namespace vordan::db {
class Connection;
class Recordset;
}  // namespace vordan::db

namespace vordan::import {

struct ContestoImport;

// The failed test of a row: the staging column it names and the message the prompt shows.
// Without a column, ERRORE holds the message alone.
struct Scarto {
  std::string colonna;
  std::string messaggio;
};

class ScritturaAppoggio;

// The walk's current row as a check sees it: its fields by name (without regard to case),
// the values set on it included. setField keeps a value for the row; update() writes the
// values kept into the staged row at once (later queries see them, and the rows before);
// what is still kept when the walk moves on is written with the row's outcome. A check
// that reads the staging table calls update() first.
class RigaInControllo {
 public:
  RigaInControllo(const db::Recordset& righe, ScritturaAppoggio& scrittura) : righe_(righe), scrittura_(scrittura) {}

  Variant field(std::string_view nome) const;
  void setField(std::string_view nome, const Variant& valore);
  void update();

 private:
  friend class ScritturaAppoggio;

  const db::Recordset& righe_;
  ScritturaAppoggio& scrittura_;
  // Field index and value: written already, and set but not yet written.
  std::vector<std::pair<int, Variant>> scritti_, inSospeso_;
};

// The tests of one staged row (the walk's current row), in their fixed order: the first
// that fails, or nothing when the row passes. A check may write values it found into the
// row (setField, then update() at once) before it answers; they stay when the row fails.
using ControlloRiga = std::function<std::optional<Scarto>(RigaInControllo& riga)>;

struct OpzioniControllo {
  // The step's name shown while it works (ctx.PassoCorrente); it also names the check when
  // a failure is reported.
  std::string nome;
  // A further condition on the rows, program text only (never a value): "" for none.
  std::string condizione;
  // False: the walk leaves the progress (labels and ctx.NumOperazione) alone.
  bool progresso = true;
  // The row key the prompt shows; unset, the row's ProgrGiustificativo_UT.
  std::function<std::string(const RigaInControllo&)> chiave;
  // The columns the check and the key read or set, when not every column: the walk then
  // reads, sorts and keeps only those (NUM_RIGA and ERRORE always, not to be listed). A
  // field not read is not there to ask for.
  std::vector<std::string> colonne;
  // True: ERRORE gets the message alone, without the column in front, and the user is
  // neither asked nor able to block the walk (refusals that are not the user's to answer).
  bool silenzioso = false;
};

// Walks the unrejected rows of `tabella` and marks each row `controllo` refuses. A row
// handled counts one operation when the walk shows progress. True at the end of the rows
// (marked or not); false when the user blocked the import at the prompt (the row in hand
// is marked already), or after an unexpected failure (reported in a message,
// ctx.ErroreImprevisto set). The markings are saved before every prompt and at every
// end: no write lock is held while the user reads a prompt, and the rows marked before a
// block or a failure stay marked.
bool ControllaRigheAppoggio(ContestoImport& ctx, db::Connection& connessione, std::string_view tabella,
                            const ControlloRiga& controllo, const OpzioniControllo& opzioni);

// Reports a failure a check cannot go on from (its name, the error, "Impossibile continuare
// l'operazione.") and sets ctx.ErroreImprevisto: for the work of a check outside the walk.
void SegnalaErroreControllo(ContestoImport& ctx, const std::string& nome);

// Records E, first step: every year of the stored head-office shares (GiustifSede, not the
// staged rows) has its CIF pool document recomputed, then the partner check of the
// documents runs on ElencoGiustif_PROVVI. The pools are written through the daily
// connection, as the CIF routines do.
bool Controlla_Dati_In_Appoggio_GiustCIF_Part1(ContestoImport& ctx, db::Connection& connessione);
// Second and third steps: the operator check and the amount and payment checks.
bool Controlla_Dati_In_Appoggio_GiustCIF_Part2(ContestoImport& ctx, db::Connection& connessione);
bool Controlla_Dati_In_Appoggio_GiustCIF_Part3(ContestoImport& ctx, db::Connection& connessione);

}  // namespace vordan::import
