#pragma once
// The administration's decoding tables, delivered as eleven record-line files together with
// a marker file in the program folder: "installa.tab" empties and refills every table,
// "aggiorna.tab" replaces or adds rows by key. Field j of a line fills column j of the
// table, in the table's own column order.
//
// Each table is loaded in one transaction: a table whose load fails keeps the rows it had.
// A loaded file is moved into the folder TabDecodCar; the marker is removed only when every
// table has loaded, so a load that stopped halfway runs again at the next start on the files
// still in the program folder.
//
// The start-up and every dossier download load the same files; the download's differences
// are the rules below, so both share one loader.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace vordan::database {

// Where the start-up form shows the load: its title, the file being read, the table and
// the number of records stored so far. The form shows itself with the title.
class AvanzamentoCaricamento {
 public:
  virtual ~AvanzamentoCaricamento() = default;
  virtual void mostraTitolo(std::string_view titolo) = 0;  // lblTitolo
  virtual void mostraFile(std::string_view percorso) = 0;  // lblFile
  virtual void mostraTabella(std::string_view tabella) = 0;  // lblTabe
  virtual void mostraRecord(long long numero) = 0;           // lblNRec
};

// Shows nothing.
class AvanzamentoMuto final : public AvanzamentoCaricamento {
 public:
  void mostraTitolo(std::string_view) override {}
  void mostraFile(std::string_view) override {}
  void mostraTabella(std::string_view) override {}
  void mostraRecord(long long) override {}
};

enum class ModoCaricamento {
  Installazione,  // the table is emptied, then every line is added
  Aggiornamento,  // each line overwrites the row with its key, or is added
};

enum class TipoChiave { Testo, Numero };

// A key column; the i-th key column takes the line's field i.
struct ColonnaChiave {
  std::string nome;
  TipoChiave tipo;
};

struct TabellaDecodifica {
  std::string file;          // the name looked for in the program folder (any case)
  std::string fileSpostato;  // its name in TabDecodCar
  std::string tabella;
  int numeroCampi;           // the fields of a line that are written
  std::vector<ColonnaChiave> chiavi;
  // Fields after those that a line may lack: each is written only when the line brings it
  // (a field that is not blank), so that a file of the older layout leaves the column as it
  // was. A directive's flat-rate CIF flag comes so, after the 18 fields every file has.
  int campiFacoltativi = 0;
};

// How a load differs by its caller; the defaults are the start-up's.
struct RegoleCaricamento {
  // Each field trimmed of blanks before it is written, and a key looked up by its trimmed
  // text (the start-up writes the fields as they are). "NULL" is told before the trim, so
  // " null " stores the text "null". Text columns are variable-length, so none is cut.
  bool campiRifilati = false;
  // The download's side: the empty-file question without an icon, the failure worded for
  // a load that goes on with the download, "resume solo in debug" to try again under
  // DEBUG, and a failed table ends the load (the loader answers false) instead of the
  // program: its file goes to TabDecodCar as .bad and the marker is taken away.
  bool scarico = false;
};

inline constexpr std::string_view MarcatoreInstallazione = "installa.tab";
inline constexpr std::string_view MarcatoreAggiornamento = "aggiorna.tab";
inline constexpr std::string_view CartellaCaricati = "TabDecodCar";

// The eleven tables in their order of loading.
const std::vector<TabellaDecodifica>& tabelleDecodifica();

// Looks for the markers in the program folder and loads the tables they ask for. Both
// markers: a warning and no change. A failed table: its message, then the program ends
// (EndProgram) with the marker still in place.
void InstallaAggiornaTabelleDecodifica(db::Connection& connessione,
                                       AvanzamentoCaricamento& avanzamento);

// The step both callers run on `cartella`: the markers, then each table of `elenco` in its
// order, its file moved into TabDecodCar after its load, and the marker removed once every
// table has loaded. Answers false when a table failed under rules that do not end the
// program: nothing after it is loaded and the marker stays. Failures of the step's own file
// actions (a move, the marker's removal) are raised to the caller.
bool CaricaTabelleDecodifica(db::Connection& connessione, const std::filesystem::path& cartella,
                             const std::vector<TabellaDecodifica>& elenco,
                             const RegoleCaricamento& regole,
                             AvanzamentoCaricamento& avanzamento);

// Loads one file into the table `tabella` describes, in one transaction. A missing file does
// nothing; an empty one asks whether to go on (No ends the program); blank lines carry no
// record and are skipped. A failure is reported with the error, the table, the record (the file's line)
// and the file, and ends the program; under "DEBUG" the user may have the table loaded
// again instead. A file that cannot be read (no permission, a folder of that name) and one
// in another encoding (a UTF-8 or UTF-16 byte-order mark) fail the same way, named with
// their table, before the table is touched. Under the download's rules a failure ends this
// load instead of the program. Answers false when the table failed.
bool AggiornaTabella(db::Connection& connessione, const std::filesystem::path& file,
                     const TabellaDecodifica& tabella, ModoCaricamento modo,
                     AvanzamentoCaricamento& avanzamento,
                     const RegoleCaricamento& regole = RegoleCaricamento{});

// True when the file is missing or has no line at all (a first line that is blank counts).
bool FileVuoto(const std::filesystem::path& file);
// True when the file is missing or holds no record: nothing but blank lines.
bool FileSenzaRecord(const std::filesystem::path& file);

}  // namespace vordan::database
