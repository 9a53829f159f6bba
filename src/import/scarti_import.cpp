#include "import/scarti_import.h"

#include <cstdint>
#include <string>

#include "import/contesto_import.h"
#include "import/registro_import.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/text/convert.h"
#include "platform/text/variant.h"

namespace vordan::import {

namespace {

constexpr std::string_view RigaVuota = "Riga vuota.";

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
      const Variant numero = righe.column(0);
      ScriviRigaFileLog(ctx, "Num Riga/(-posizione):" + (numero.isNull() ? std::string() : text::CStr(numero)) +
                                 "/ - " + errore);
    }
    ctx.NumOperazione += 1;
    if (ctx.Ridisegna) ctx.Ridisegna(ctx);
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

}  // namespace vordan::import
