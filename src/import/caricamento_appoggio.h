#pragma once
// The frame every staging loader runs in: the staging table emptied, the import file read
// line by line, one staging row for every empty line and for every record of the loader's
// kind, the failure procedure of a field check, the per-row prompt and the three ends of a
// run (end of the file, blocked by the user, an unexpected failure).
//
// A loader of one record kind is a function taking the context and the connection; it
// describes itself in a Caricatore and hands it to CaricaInAppoggio, whose ScriviRecord
// writes the columns of one record from ctx.CampiRecordImport into the row.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/text/variant.h"

namespace vordan::db {
class ColumnRules;
class Connection;
class RowInserter;
}  // namespace vordan::db

namespace vordan::import {

struct ContestoImport;

// Fills ctx.CampiRecordImport from one record line: every slot emptied, then field k in
// slot k. A line of more than 51 fields raises error 9.
// A date field: an empty one is Null; any other text is read as the workstation reads a
// date (day first), and a text that is no date ends the load.
Variant DataDelCampo(std::string_view testo);

void Separa_Campi_Record(ContestoImport& ctx, std::string_view riga);

// The per-row prompt: composes its text into ctx.gMessaggioImport and shows the options
// dialog, whose answer may clear ctx.gFermaSuErrore or block the import.
void MostraErroreRiga(ContestoImport& ctx, const std::string& riga, const std::string& chiave,
                      const std::string& messaggio);

// The staging row of the record being loaded.
class RigaAppoggio {
 public:
  RigaAppoggio(ContestoImport& ctx, db::RowInserter& riga, db::ColumnRules& regole, std::int64_t numero)
      : ctx_(ctx), riga_(riga), regole_(regole), numero_(numero) {}

  std::int64_t numeroRiga() const { return numero_; }
  // A value the program supplies (this installation's operator, a derived amount).
  void scrivi(std::string_view colonna, const Variant& valore);
  // Whether the column can hold the value (its type, range and size).
  bool adatto(std::string_view colonna, const Variant& valore);
  // A value read from the file at `posizione`: written when its column can hold it;
  // otherwise the record is refused there with `messaggio`, as that position's own
  // check refuses it, and the answer is false.
  bool scrivi(std::string_view colonna, const Variant& valore, int posizione, std::string_view messaggio,
              const std::string& chiave);
  // The failure procedure at the first failed check: ERRORE = position + 1, "- ", message;
  // the prompt when the user asked to stop at every error, with `chiave` as the row's key
  // text. The loader then stops testing and writing this record's later positions.
  void fallisce(int posizione, std::string_view messaggio, const std::string& chiave);

 private:
  ContestoImport& ctx_;
  db::RowInserter& riga_;
  db::ColumnRules& regole_;
  std::int64_t numero_;
};

struct Caricatore {
  std::string nome;       // in the error message: "Carica_Dati_In_Appoggio_QQPP"
  std::string tabella;    // the staging table: "GiustifCorsi_PROVVI"
  std::string etichetta;  // the step's name shown while it works
  std::int64_t ContestoImport::*contatore = nullptr;  // the record counter of its kind
  std::function<void(ContestoImport&, RigaAppoggio&)> ScriviRecord;
  // A line that is not empty and carries another record letter (split into
  // ctx.CampiRecordImport): nothing is staged for it; the loader may note what it saw.
  std::function<void(ContestoImport&)> AltroTipo;
  // Under "DEBUG", the failure message asks whether to run the failed step (the opening,
  // the line in hand with its row, or the closing) again: OK runs it again, Cancel gives
  // the load up as outside "DEBUG". Without it the message only informs.
  bool RiprendeInDebug = false;
};

// Runs the loader over ctx.PercorsoFileImport for the records tagged `tipo`. True at the
// end of the file; false when the user blocked the import at the prompt, or after an
// unexpected failure (reported in a message, ctx.ErroreImprevisto set). The rows saved
// before the end stay in the staging table in every case. A line run again under "DEBUG"
// is handled from its split on, its row and its count taken back first.
bool CaricaInAppoggio(ContestoImport& ctx, db::Connection& connessione, const Caricatore& caricatore,
                      std::string_view tipo);

}  // namespace vordan::import
