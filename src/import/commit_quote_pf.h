#pragma once
// The commit of staged cost shares that appends them one by one, for an import into an
// empty database: no share is looked for, nothing is asked, and no document's remaining
// amount is touched (the run recomputes them all afterwards). The import into an empty
// database copies its shares in one statement instead (Carica_Dati_su_Definitivo_QQPP_sql_PF);
// no run calls this one.
#include <cstdint>

#include "platform/text/variant.h"

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// A staged cost share as the commit copies it.
struct QuotaAppoggioPF {
  Variant GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD, IDAttivita, CodVoceSpesa, CodSottoVoceSpesa,
      QuotaParteEuro, AnnualitaCif;
};

// Adds the share to GiustifCorsi, its lire amount QuotaParteEuro x 1936.27 to the whole
// lira (a half to the even lira), QPdelegata left to its default. A failure shows its
// number " - " description and answers false: the share is not added.
bool AggiornaDatiQQPP_PF(db::Connection& connessione, const QuotaAppoggioPF& quota);

// Marks the staged shares without an error importable and adds them in file order, in one
// transaction. ctx.NumQQPPAcquisiti counts the shares added (one that failed is not
// counted); each share shows the step and advances ctx.NumOperazione. A failure outside a
// share's own save undoes the whole commit and reaches the caller.
void Carica_Dati_su_Definitivo_QQPP_PF(ContestoImport& ctx, db::Connection& connessione);

}  // namespace vordan::import
