#include "import/carica_quote_sede_proforma.h"

#include "import/carica_quote.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/testo_import.h"
#include "platform/text/runtime_error.h"

namespace vordan::import {

namespace {

constexpr const char* kNomeQuoteSedePF = "Carica_Dati_In_Appoggio_CIFsede_PF";

void ScriviQuotaSede(ContestoImport& ctx, RigaAppoggio& riga) {
  const CampiRecord& c = ctx.CampiRecordImport;
  const auto s = [&c](int k) { return std::string(TrimBlanks(c[static_cast<std::size_t>(k)])); };

  ScriviChiaveQuotaPF(ctx, riga);
  riga.scrivi("CodVoceSpesa", MinuscoloImport(s(4)));
  riga.scrivi("CodSottoVoceSpesa", s(5));
  // The currency flag (slot 7) is not read: the amount is euro.
  const NumeroConPunto letto = LeggiNumeroConPunto(s(6));
  // An amount beyond a number ends the load as any value a column cannot hold, rather
  // than going in as 0.
  if (letto.oltre) raise(errors::Overflow);
  riga.scrivi("QuotaParteEuro", letto.valore);
  riga.scrivi("AnnualitaCIF", s(8));
}

}  // namespace

bool Carica_Dati_In_Appoggio_CIFsede_PF(ContestoImport& ctx, db::Connection& connessione,
                                        const std::string& tipo) {
  Caricatore caricatore;
  caricatore.nome = kNomeQuoteSedePF;
  caricatore.tabella = "GiustifSede_PROVVI";
  caricatore.etichetta = kNomeQuoteSedePF;
  if (tipo == "G") caricatore.contatore = &ContestoImport::NumCIFSedePresenti;
  if (tipo == "H") caricatore.contatore = &ContestoImport::NumCIFSedeNegPresenti;
  caricatore.ScriviRecord = ScriviQuotaSede;
  return CaricaInAppoggio(ctx, connessione, caricatore, tipo);
}

}  // namespace vordan::import
