#include "import/carica_quote_proforma.h"

#include <string>

#include "core/resoconti.h"
#include "import/carica_documenti.h"
#include "import/carica_quote.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/testo_import.h"
#include "platform/text/runtime_error.h"

namespace vordan::import {

namespace {

constexpr const char* kNomeQuotePF = "Carica_Dati_In_Appoggio_QQPP_PF";

void ScriviQuota(ContestoImport& ctx, RigaAppoggio& riga) {
  CampiRecord& c = ctx.CampiRecordImport;
  if (ctx.TipoTracciato == "UT_Vordan") CompletaTracciatoRidottoQuota(ctx);
  if (c[1].empty() || c[4].empty()) MsgDebug("ERRORE");
  const auto s = [&c](int k) { return std::string(TrimBlanks(c[static_cast<std::size_t>(k)])); };

  ScriviChiaveQuotaPF(ctx, riga);
  riga.scrivi("GrupOpe_Att", MaiuscoloImport(s(4)));
  riga.scrivi("Operatore_Att", s(5));
  riga.scrivi("ProgrAttivita", s(6));
  riga.scrivi("AnnoInizio", s(7));
  riga.scrivi("ProgrAccorp", s(8));
  riga.scrivi("AnnGest", s(9));
  riga.scrivi("CodVoceSpesa", MinuscoloImport(s(10)));
  riga.scrivi("CodSottoVoceSpesa", s(11));
  // The lire field of the file (slot 12) and the currency flag (slot 14) are not read:
  // the amount is euro, the lire derived from it; a share that is not above 0 has no lire.
  const NumeroConPunto letto = LeggiNumeroConPunto(s(13));
  // An amount beyond a number ends the load as any value a column cannot hold, rather
  // than going in as 0.
  if (letto.oltre) raise(errors::Overflow);
  const double euro = letto.valore;
  riga.scrivi("QuotaParteEuro", euro);
  riga.scrivi("QuotaParte", euro > 0 ? LireDaEuro(euro) : 0.0);
  riga.scrivi("AnnualitaCIF", s(15));
  riga.scrivi("QPdelegata", c[16]);
}

}  // namespace

bool Carica_Dati_In_Appoggio_QQPP_PF(ContestoImport& ctx, db::Connection& connessione) {
  Caricatore caricatore;
  caricatore.nome = kNomeQuotePF;
  caricatore.tabella = "GiustifCorsi_PROVVI";
  caricatore.etichetta = "ge_Carica_Dati_In_Appoggio_QQPP_PF";
  caricatore.contatore = &ContestoImport::NumQQPPPresenti;
  caricatore.ScriviRecord = ScriviQuota;
  return CaricaInAppoggio(ctx, connessione, caricatore, "C");
}

}  // namespace vordan::import
