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

constexpr std::string_view RigaVuota = "Riga vuota.";

std::string RigaScarto(const Variant& numero, const std::string& errore) {
  return "Num Riga/(-posizione):" + (numero.isNull() ? std::string() : text::CStr(numero)) + "/ - " + errore;
}

// `tabella` is one of the program's staging tables, never a value from outside.
void scriviScarti(ContestoImport& ctx, db::Connection& connessione, const char* tabella,
                  std::string passo, std::int64_t* contatore) {
  ctx.PassoCorrente = std::move(passo);
  if (ctx.Ridisegna) ctx.Ridisegna(ctx);
  if (contatore != nullptr) *contatore = 0;
  db::Statement righe = connessione.prepare(std::string("SELECT NUM_RIGA, ERRORE FROM ") + tabella +
                                            " WHERE ERRORE IS NOT NULL ORDER BY NUM_RIGA");
  while (righe.step()) {
    const std::string errore = text::CStr(righe.column(1));
    if (errore != RigaVuota) {
      if (contatore != nullptr) ++*contatore;
      ScriviRigaFileLog(ctx, RigaScarto(righe.column(0), errore));
    }
    ctx.NumOperazione += 1;
    if (ctx.Ridisegna) ctx.Ridisegna(ctx);
  }
}

// The variant that follows the import file: each line's staged row with an error, by its
// position in the file, gets its log line and, beneath it, the file's line itself.
void scriviScartiPerRiga(ContestoImport& ctx, db::Connection& connessione, const char* tabella,
                         const std::string& passo, std::int64_t* contatore) {
  if (contatore != nullptr) *contatore = 0;
  db::Statement cerca = connessione.prepare(std::string("SELECT ERRORE FROM ") + tabella +
                                            " WHERE ERRORE IS NOT NULL AND NUM_RIGA = ?1 ORDER BY rowid LIMIT 1");
  text::TextReader file(ctx.PercorsoFileImport);
  std::int64_t posizione = 0;
  while (!file.eof()) {
    const std::string letta = file.readLine();
    ++posizione;
    cerca.reset();
    cerca.bindAll({posizione});
    if (cerca.step()) {
      const std::string errore = text::CStr(cerca.column(0));
      if (errore != RigaVuota) {
        if (contatore != nullptr) ++*contatore;
        ScriviRigaFileLog(ctx, RigaScarto(posizione, errore));
        ScriviRigaFileLog(ctx, TrimBlanks(letta));
      }
    }
    AvanzaOperazione(ctx, passo);
  }
}

}  // namespace

void Scrivi_File_Log_Giustificativi(ContestoImport& ctx, db::Connection& connessione,
                                    std::string_view tipo) {
  std::int64_t* contatore = nullptr;
  if (tipo == "N") contatore = &ctx.NumGiustScartati;
  if (tipo == "S") contatore = &ctx.NumGiustCIFScartati;
  scriviScarti(ctx, connessione, "ElencoGiustif_PROVVI",
               "Scrivi_File_Log_Giustificativi - " + std::string(tipo), contatore);
}

void Scrivi_File_Log_NoteAccredito(ContestoImport& ctx, db::Connection& connessione) {
  scriviScarti(ctx, connessione, "NoteAccredito_PROVVI", "Scrivi_File_Log_NoteAccredito",
               &ctx.NumNoteAccScartati);
}

void Scrivi_File_Log_NoteAccredito_CIF(ContestoImport& ctx, db::Connection& connessione) {
  scriviScarti(ctx, connessione, "NoteAccredito_PROVVI", "Scrivi_File_Log_NoteAccredito_CIF",
               &ctx.NumNoteAccCIFScartati);
}

void Scrivi_File_Log_QQPP(ContestoImport& ctx, db::Connection& connessione) {
  scriviScarti(ctx, connessione, "GiustifCorsi_PROVVI", "Scrivi_File_Log_QQPP", &ctx.NumQQPPScartati);
}

void Scrivi_File_Log_cifSEDE(ContestoImport& ctx, db::Connection& connessione) {
  scriviScarti(ctx, connessione, "GiustifSede_PROVVI", "Scrivi_File_Log_cifSEDE",
               &ctx.NumCIFSedeScartati);
}

void Scrivi_File_Log_cifSEDEnegativi(ContestoImport& ctx, db::Connection& connessione) {
  scriviScarti(ctx, connessione, "GiustifSede_PROVVI", "Scrivi_File_Log_cifSEDEnegativi",
               &ctx.NumCIFSedeNegScartati);
}

void Scrivi_File_Log_Giustificativi_PerRiga(ContestoImport& ctx, db::Connection& connessione,
                                            std::string_view tipo) {
  std::int64_t* contatore = nullptr;
  if (tipo == "N") contatore = &ctx.NumGiustScartati;
  if (tipo == "S") contatore = &ctx.NumGiustCIFScartati;
  scriviScartiPerRiga(ctx, connessione, "ElencoGiustif_PROVVI",
                      "Scrivi_File_Log_Giustificativi_PerRiga - " + std::string(tipo), contatore);
}

void Scrivi_File_Log_NoteAccredito_PerRiga(ContestoImport& ctx, db::Connection& connessione) {
  scriviScartiPerRiga(ctx, connessione, "NoteAccredito_PROVVI", "Scrivi_File_Log_NoteAccredito_PerRiga",
                      &ctx.NumNoteAccScartati);
}

void Scrivi_File_Log_NoteAccredito_CIF_PerRiga(ContestoImport& ctx, db::Connection& connessione) {
  scriviScartiPerRiga(ctx, connessione, "NoteAccredito_PROVVI", "Scrivi_File_Log_NoteAccredito_CIF_PerRiga",
                      &ctx.NumNoteAccCIFScartati);
}

void Scrivi_File_Log_QQPP_PerRiga(ContestoImport& ctx, db::Connection& connessione) {
  scriviScartiPerRiga(ctx, connessione, "GiustifCorsi_PROVVI", "Scrivi_File_Log_QQPP_PerRiga",
                      &ctx.NumQQPPScartati);
}

void Scrivi_File_Log_cifSEDE_PerRiga(ContestoImport& ctx, db::Connection& connessione) {
  scriviScartiPerRiga(ctx, connessione, "GiustifSede_PROVVI", "Scrivi_File_Log_cifSEDE_PerRiga",
                      &ctx.NumCIFSedeScartati);
}

void Scrivi_File_Log_cifSEDEnegativi_PerRiga(ContestoImport& ctx, db::Connection& connessione) {
  scriviScartiPerRiga(ctx, connessione, "GiustifSede_PROVVI", "Scrivi_File_Log_cifSEDEnegativi_PerRiga",
                      &ctx.NumCIFSedeNegScartati);
}

}  // namespace vordan::import
