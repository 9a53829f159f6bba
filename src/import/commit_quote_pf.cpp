/*
 * Appends the importable staged cost shares of GiustifCorsi_PROVVI to GiustifCorsi, one insert per
 * share, inside one transaction. The commit first marks and reads every importable row into
 * memory, in file order, then hands each share to AggiornaDatiQQPP_PF. A share whose insert fails
 * is reported and skipped, while the walk goes on. Any other exception restores both counters and
 * rethrows, and the transaction is not committed.
 */
#include "import/commit_quote_pf.h"

#include <string>
#include <vector>

#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "import/contesto_import.h"
#include "import/copia_documento.h"
#include "import/errore_import.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"

namespace vordan::import {

bool AggiornaDatiQQPP_PF(db::Connection& connessione, const QuotaAppoggioPF& quota) {
  try {
    // The lire amount is the euro share times LirePerEuro, rounded to the whole lira; for example,
    // 10 euro gives 19362.7, stored as 19363.
    const double lire = text::Round(text::CDbl(quota.QuotaParteEuro) * LirePerEuro, 0);
    connessione.execute(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
        " CodSottoVoceSpesa, QuotaParteEuro, QuotaParte, AnnualitaCif) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
        {quota.GrupOpe_VD, quota.Operatore_VD, quota.ProgrGiustificativo_VD, quota.IDAttivita, quota.CodVoceSpesa,
         quota.CodSottoVoceSpesa, quota.QuotaParteEuro, lire, quota.AnnualitaCif});
    return true;
  } catch (...) {
    const ErroreIntercettato errore = ErroreCorrenteImport();
    forms::MsgBox(std::to_string(errore.numero) + " - " + errore.descrizione);
    return false;
  }
}

void Carica_Dati_su_Definitivo_QQPP_PF(ContestoImport& ctx, db::Connection& connessione) {
  const std::int64_t acquisitiPrima = ctx.NumQQPPAcquisiti;
  const double operazioniPrima = ctx.NumOperazione;
  try {
    db::Transaction transazione(connessione);
    SegnaImportabili(connessione, "GiustifCorsi_PROVVI");
    std::vector<QuotaAppoggioPF> quote;
    {
      db::Statement s = connessione.prepare(
          "SELECT GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD, IDAttivita, CodVoceSpesa, CodSottoVoceSpesa,"
          " QuotaParteEuro, AnnualitaCif FROM GiustifCorsi_PROVVI WHERE IMPORTABILE ORDER BY NUM_RIGA");
      while (s.step())
        quote.push_back({s.column(0), s.column(1), s.column(2), s.column(3), s.column(4), s.column(5), s.column(6),
                         s.column(7)});
    }
    // The counter is reset only after the read succeeds, so it counts just the shares this commit
    // adds.
    ctx.NumQQPPAcquisiti = 0;
    for (const QuotaAppoggioPF& quota : quote) {
      if (AggiornaDatiQQPP_PF(connessione, quota)) ++ctx.NumQQPPAcquisiti;
      AvanzaOperazione(ctx, "Carica_Dati_su_Definitivo_QQPP_PF");
    }
    transazione.commit();
  } catch (...) {
    // The counters go back to their values from before the commit, matching the rolled-back rows.
    ctx.NumQQPPAcquisiti = acquisitiPrima;
    ctx.NumOperazione = operazioniPrima;
    throw;
  }
}

}  // namespace vordan::import
