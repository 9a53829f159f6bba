#pragma once
// Queries the checks after an import into an empty database lean on: the CIF expense item
// of the imported dossier's directive, and whether lire amounts agree with euro amounts at
// 1936.27 lire to the euro. They read whole tables; database errors reach the caller.
#include <string>
#include <string_view>

namespace vordan::db {
class Connection;
}

namespace vordan::import {

struct ContestoImport;

// ctx.gVoceSpesaCIFImport = the item of the directive and year flagged as indirect cost
// (the first such row), "" when there is none.
void LeggiVoceSpesaCIFImport(ContestoImport& ctx, db::Connection& connessione, const std::string& CodDiret,
                             int AnnGest);

// True when no document's lire amount (column `base`, "ImportoTotale" or "ImportoParziale")
// falls short of its euro amount (`base` + "Euro") x 1936.27 by more than one lira. A lire
// amount above it is not looked at. Any other name raises 3265.
bool ControllaCoerenzaLireEuroGiustificativi(db::Connection& connessione, std::string_view base);

// True when no cost share's QuotaParte differs from QuotaParteEuro x 1936.27 by more than
// one lira, either way.
bool ControllaCoerenzaLireEuroQuoteParte(db::Connection& connessione);

// Removes the ordinary documents (CostoIndirettoFunzionamento 'N', the CIF pool "000000"
// apart) that the same operator's file also brought in as indirect-cost documents: same
// GrupOpe_UT, Operatore_UT and ProgrGiustificativo_UT. Their cost shares go with them. When
// a file key is still carried by more than one document the log says so. One transaction;
// a failure removes nothing, is written to the log and answers false. No step of the
// import runs it.
bool RimuoviGiustificativiChiaveDuplicata(ContestoImport& ctx, db::Connection& connessione);

}  // namespace vordan::import
