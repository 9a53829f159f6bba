#pragma once
// The world of an import test: a current database, the scripted run time, one import
// context, and the helpers that write an import file and stage or read rows by hand.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "import/contesto_import.h"

namespace vordan::testing {

// The columns of one staged row, by name.
using CampiAppoggio = std::map<std::string, Variant>;

// A staged row by hand: its line number and the columns that differ from the row a test
// starts from.
struct RigaInAppoggio {
  int riga;
  CampiAppoggio campi;
};

// `campi` with the columns of `altri` written over them.
CampiAppoggio con(CampiAppoggio campi, const CampiAppoggio& altri);

// A record line of the given fields as the export writes them: #a#,#b#,...
std::string record(const std::vector<std::string>& campi);

// The lines of a file, each ended by CR LF.
std::string linee(const std::vector<std::string>& elenco);

// The export's dossier of every record (ExportProva::PraticaDiOgniRecord) made into one a
// real database holds, as the closing checks of the empty-database import demand, and
// one whose own file comes back in whole.
void PraticaCoerente();

// The current database's file byte for byte, read while its connection is closed; and the
// file put back from such bytes, the connection reopened on it.
std::string bytesBaseDati();
void rimettiBaseDati(const std::string& bytes);

// An expected log of golden/, written out by hand as the user reads it, with "@FILE@" made
// the import file's path, which the temporary folder decides.
std::string golden(const std::string& nome, const std::string& percorsoImport);

class ProvaImport : public ConBaseDati {
 protected:
  // The operator of this installation.
  static void operatore(const std::string& gruppo, const std::string& numero);

  // The import file, in the program's folder, under `nome`.
  void fileImport(const std::string& nome);
  // The import file's bytes, written as they are.
  void scriviFile(const std::string& contenuto) const;

  // A row an earlier call left in `tabella`: every call starts from an empty table.
  static void rigaVecchia(const std::string& tabella);

  // One staged row of `tabella` on line `riga`: the columns of `predefiniti` with those of
  // `campi` over them.
  static void mettiInAppoggio(const std::string& tabella, CampiAppoggio predefiniti, const CampiAppoggio& campi,
                              int riga);

  // NUM_RIGA and ERRORE of every staged row of `tabella`.
  static database::prova::Righe erroriDi(const std::string& tabella);

  // Every column a loader writes of the staged cost shares and of the staged head-office
  // shares.
  static database::prova::Righe quoteInAppoggio();
  static database::prova::Righe quoteSedeInAppoggio();

  // The stored documents; with the count of the stored cost shares: what no check may change.
  static database::prova::Righe documentiDefinitivi();
  static database::prova::Righe documentiEQuoteDefinitivi();

  // The user stops at every error; each prompt's text goes into `prompt`, then `risposta`
  // (when given) answers it, and may change the context.
  void rispondi(std::vector<std::string>& prompt, std::function<void(import::ContestoImport&)> risposta = {}) {
    ctx.gFermaSuErrore = true;
    ctx.MostraOpzioniImport = [&prompt, risposta](import::ContestoImport& c) {
      prompt.push_back(c.gMessaggioImport);
      if (risposta) risposta(c);
    };
  }

  // The error of the one row that loading a one-line file staged in `tabella`.
  template <class Carica>
  static std::string erroreUnico(Carica carica, const std::string& tabella, const std::string& riga) {
    EXPECT_TRUE(carica()) << riga;
    const database::prova::Righe r = erroriDi(tabella);
    EXPECT_EQ(r.size(), 1u) << riga;
    return r.empty() ? "" : r[0][1];
  }

  import::ContestoImport ctx;
};

}  // namespace vordan::testing
