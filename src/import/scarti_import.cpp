/*
 * Writes to the import log the staged rows that a record kind's staging table marks with an error,
 * in one of two walks: scriviScarti reads the errored rows in NUM_RIGA order, while
 * scriviScartiPerRiga reads the import file line by line and looks up each line's row. A Scrittore
 * ties a staging table to the step name shown and to a ContestoImport counter held as a pointer to
 * member, so the same constant writers serve whatever context is passed. Each public function only
 * picks its Scrittore and step name and hands them to one walk; both walks zero the counter first
 * and share the progress fields of ctx.
 */
#include "import/scarti_import.h"

#include <cstdint>
#include <string>

#include "import/contesto_import.h"
#include "import/registro_import.h"
#include "import/testo_import.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/text/convert.h"
#include "platform/text/textfile.h"
#include "platform/text/variant.h"

namespace vordan::import {

namespace {

// Compared for exact equality, so an error text differing from it in any way, even in case or
// spacing, is written and counted.
constexpr std::string_view RigaVuota = "Riga vuota.";
// Appended to a writer's name for the per-line step, e.g. "Scrivi_File_Log_QQPP" becomes
// "Scrivi_File_Log_QQPP_PerRiga".
constexpr std::string_view SuffissoPerRiga = "_PerRiga";

// One writer: its staging table (one of the program's own, never a value from outside),
// its name as shown while it works, and its counter (none for a document kind other than
// "N" and "S").
struct Scrittore {
  // Pasted unquoted into the SELECT text, so it must be a name SQL accepts as written, as each
  // constant below is.
  const char* tabella;
  std::string nome;
  // A pointer to member, applied to whichever context a walk receives; null means rows are written
  // but nothing is counted.
  std::int64_t ContestoImport::*contatore;
};

// Built per call because the counter depends on `tipo`: "N" and "S" share one table but pick
// different counters, and e.g. "X" gives a null counter.
Scrittore Giustificativi(std::string_view tipo) {
  std::int64_t ContestoImport::*contatore = nullptr;
  if (tipo == "N") contatore = &ContestoImport::NumGiustScartati;
  if (tipo == "S") contatore = &ContestoImport::NumGiustCIFScartati;
  return {"ElencoGiustif_PROVVI", "Scrivi_File_Log_Giustificativi", contatore};
}
// NoteAccredito and NoteAccreditoCIF read the same staging table, so each lists the same errored
// rows, counted in its own counter.
const Scrittore NoteAccredito{"NoteAccredito_PROVVI", "Scrivi_File_Log_NoteAccredito",
                              &ContestoImport::NumNoteAccScartati};
const Scrittore NoteAccreditoCIF{"NoteAccredito_PROVVI", "Scrivi_File_Log_NoteAccredito_CIF",
                                 &ContestoImport::NumNoteAccCIFScartati};
const Scrittore QuoteParte{"GiustifCorsi_PROVVI", "Scrivi_File_Log_QQPP", &ContestoImport::NumQQPPScartati};
// Like the two note writers, QuoteSede and QuoteSedeNegative share GiustifSede_PROVVI and differ
// only in name and counter.
const Scrittore QuoteSede{"GiustifSede_PROVVI", "Scrivi_File_Log_cifSEDE", &ContestoImport::NumCIFSedeScartati};
const Scrittore QuoteSedeNegative{"GiustifSede_PROVVI", "Scrivi_File_Log_cifSEDEnegativi",
                                  &ContestoImport::NumCIFSedeNegScartati};

// E.g. numero 12 and errore "X" give "Num Riga/(-posizione):12/ - X"; a null numero leaves the
// space between ":" and "/" empty.
std::string RigaScarto(const Variant& numero, const std::string& errore) {
  return "Num Riga/(-posizione):" + (numero.isNull() ? std::string() : text::CStr(numero)) + "/ - " + errore;
}

// The counter set to 0; a row with an error other than "Riga vuota." counted.
std::int64_t* Azzera(ContestoImport& ctx, const Scrittore& scrittore) {
  // Null-counter writers get a null pointer back, which tells both walks to skip counting.
  if (scrittore.contatore == nullptr) return nullptr;
  // Zeroed at the start so a repeated run reports its own total rather than adding to the last
  // one.
  ctx.*scrittore.contatore = 0;
  return &(ctx.*scrittore.contatore);
}

void scriviScarti(ContestoImport& ctx, db::Connection& connessione, const Scrittore& scrittore,
                  std::string passo) {
  // Set and repainted before the query so the name is on screen while the rows are read; Ridisegna
  // is checked because the callback may be empty.
  ctx.PassoCorrente = std::move(passo);
  if (ctx.Ridisegna) ctx.Ridisegna(ctx);
  std::int64_t* contatore = Azzera(ctx, scrittore);
  db::Statement righe = connessione.prepare(std::string("SELECT NUM_RIGA, ERRORE FROM ") + scrittore.tabella +
                                            " WHERE ERRORE IS NOT NULL ORDER BY NUM_RIGA");
  while (righe.step()) {
    // Column 1 is ERRORE, column 0 NUM_RIGA, in the order of the SELECT.
    const std::string errore = text::CStr(righe.column(1));
    if (errore != RigaVuota) {
      if (contatore != nullptr) ++*contatore;
      ScriviRigaFileLog(ctx, RigaScarto(righe.column(0), errore));
    }
    // Advances for every errored row, "Riga vuota." rows included, so progress counts rows
    // examined, not lines written.
    ctx.NumOperazione += 1;
    if (ctx.Ridisegna) ctx.Ridisegna(ctx);
  }
}

// The variant that follows the import file: each line's staged row with an error, by its
// position in the file, gets its log line and, beneath it, the file's line itself.
void scriviScartiPerRiga(ContestoImport& ctx, db::Connection& connessione, const Scrittore& scrittore,
                         const std::string& passo) {
  std::int64_t* contatore = Azzera(ctx, scrittore);
  // Prepared once and rebound per line; ORDER BY rowid LIMIT 1 takes the first errored row of a
  // position, so a line gets at most one entry.
  db::Statement cerca = connessione.prepare(std::string("SELECT ERRORE FROM ") + scrittore.tabella +
                                            " WHERE ERRORE IS NOT NULL AND NUM_RIGA = ?1 ORDER BY rowid LIMIT 1");
  text::TextReader file(ctx.PercorsoFileImport);
  std::int64_t posizione = 0;
  while (!file.eof()) {
    const std::string letta = file.readLine();
    // Incremented before the lookup, so the first line looks up NUM_RIGA 1, the third NUM_RIGA 3.
    ++posizione;
    // Clears the previous step so the same statement can be rebound and run for the next position.
    cerca.reset();
    cerca.bindAll({posizione});
    // A line with no errored row writes nothing but still advances progress below.
    if (cerca.step()) {
      const std::string errore = text::CStr(cerca.column(0));
      if (errore != RigaVuota) {
        if (contatore != nullptr) ++*contatore;
        ScriviRigaFileLog(ctx, RigaScarto(posizione, errore));
        ScriviRigaFileLog(ctx, TrimBlanks(letta));
      }
    }
    // Runs for every line of the file, errored or not, unlike scriviScarti, which advances only
    // per errored row.
    AvanzaOperazione(ctx, passo);
  }
}

std::string PerRiga(const Scrittore& scrittore) { return scrittore.nome + std::string(SuffissoPerRiga); }

}  // namespace

void Scrivi_File_Log_Giustificativi(ContestoImport& ctx, db::Connection& connessione, std::string_view tipo) {
  const Scrittore scrittore = Giustificativi(tipo);
  // E.g. tipo "N" shows the step "Scrivi_File_Log_Giustificativi - N".
  scriviScarti(ctx, connessione, scrittore, scrittore.nome + " - " + std::string(tipo));
}
void Scrivi_File_Log_NoteAccredito(ContestoImport& ctx, db::Connection& connessione) {
  scriviScarti(ctx, connessione, NoteAccredito, NoteAccredito.nome);
}
void Scrivi_File_Log_NoteAccredito_CIF(ContestoImport& ctx, db::Connection& connessione) {
  scriviScarti(ctx, connessione, NoteAccreditoCIF, NoteAccreditoCIF.nome);
}
void Scrivi_File_Log_QQPP(ContestoImport& ctx, db::Connection& connessione) {
  scriviScarti(ctx, connessione, QuoteParte, QuoteParte.nome);
}
void Scrivi_File_Log_cifSEDE(ContestoImport& ctx, db::Connection& connessione) {
  scriviScarti(ctx, connessione, QuoteSede, QuoteSede.nome);
}
void Scrivi_File_Log_cifSEDEnegativi(ContestoImport& ctx, db::Connection& connessione) {
  scriviScarti(ctx, connessione, QuoteSedeNegative, QuoteSedeNegative.nome);
}

void Scrivi_File_Log_Giustificativi_PerRiga(ContestoImport& ctx, db::Connection& connessione,
                                            std::string_view tipo) {
  const Scrittore scrittore = Giustificativi(tipo);
  scriviScartiPerRiga(ctx, connessione, scrittore, PerRiga(scrittore) + " - " + std::string(tipo));
}
void Scrivi_File_Log_NoteAccredito_PerRiga(ContestoImport& ctx, db::Connection& connessione) {
  scriviScartiPerRiga(ctx, connessione, NoteAccredito, PerRiga(NoteAccredito));
}
void Scrivi_File_Log_NoteAccredito_CIF_PerRiga(ContestoImport& ctx, db::Connection& connessione) {
  scriviScartiPerRiga(ctx, connessione, NoteAccreditoCIF, PerRiga(NoteAccreditoCIF));
}
void Scrivi_File_Log_QQPP_PerRiga(ContestoImport& ctx, db::Connection& connessione) {
  scriviScartiPerRiga(ctx, connessione, QuoteParte, PerRiga(QuoteParte));
}
void Scrivi_File_Log_cifSEDE_PerRiga(ContestoImport& ctx, db::Connection& connessione) {
  scriviScartiPerRiga(ctx, connessione, QuoteSede, PerRiga(QuoteSede));
}
void Scrivi_File_Log_cifSEDEnegativi_PerRiga(ContestoImport& ctx, db::Connection& connessione) {
  scriviScartiPerRiga(ctx, connessione, QuoteSedeNegative, PerRiga(QuoteSedeNegative));
}

}  // namespace vordan::import
