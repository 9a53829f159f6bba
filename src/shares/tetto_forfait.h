#pragma once
// The flat-rate CIF cap: an activity's flat-rate CIF share (GiustifCorsi "000000", year
// "0000") may be at most 20% of its paid direct costs, rounded to cents. The cap is always
// computed from the direct costs as they are after the change being made.
#include <string>

#include "shares/esito_quota.h"

namespace vordan::db {
class Connection;
}

namespace vordan::shares {

// 20% of the direct costs, rounded to 2 decimals.
double TettoForfait(double costiDirettiEuro);

// What one share adds to the activity's direct-cost sum with `importoEuro` as its amount:
// the amount for a share of a paid document under an item other than 'e'/'q', minus the
// amount for such a credit note, 0 otherwise. nullopt when the share no longer exists.
struct ContributoQuota {
  bool trovata = false;
  double contributo = 0;
};
ContributoQuota ContributoCostiDiretti(db::Connection& conn, long codGiustificativo,
                                       double importoEuro);

// The activity's direct costs after `codGiustificativo` takes `nuovoImportoEuro` (0 for a
// delete): SommaCostiDiretti less the share's contribution now plus its new one.
double CostiDirettiDopoModifica(db::Connection& conn, long idAttivita, long codGiustificativo,
                                double nuovoImportoEuro);

// The activity's flat-rate CIF share in euro (0 without one), read on `conn`.
double LeggiQuotaForfaitSu(db::Connection& conn, long idAttivita);

// Whether a change of a share would leave the flat-rate share above the new cap.
struct PrevisioneTetto {
  bool eccede = false;  // the activity has a flat-rate share above the cap after the change
  double quota = 0;     // the flat-rate share now
  double tetto = 0;     // 20% of the direct costs after the change, to cents
};
// `codGiustificativo` taking `nuovoImportoEuro` (0 for a delete); 0 as the code asks about
// the activity as it stands.
PrevisioneTetto PrevediTetto(db::Connection& conn, long idAttivita, long codGiustificativo,
                             double nuovoImportoEuro);

// The two questions that offer to lower the flat-rate share: before a delete, and before a
// share is lowered by a modify. True on Yes.
enum class DomandaTetto { Cancellazione, Riduzione };
bool ChiediAdeguamentoTetto(const PrevisioneTetto& previsione, DomandaTetto domanda);

// Inside the transaction, after the change is written: when the user agreed to lower the
// flat-rate share, the cap is read again from the direct costs as they now are and the
// share brought to it (Adeguato) unless it fits already. A flat-rate share the user was not
// asked about stays as it is (Invariato), even above the cap: only lowering a share asks,
// and a share already above the cap (as a credit note's share can leave it) is no reason
// to refuse another change.
enum class EsitoTetto { Invariato, Adeguato };
EsitoTetto ApplicaTettoDopoModifica(db::Connection& conn, long idAttivita, bool confermato);

// Inside the transaction, before the change is written: true when a change that was not
// asked about (`confermato` false) would now need the question, because another
// workstation changed the activity since the user was asked: the caller rolls back.
bool TettoCambiatoAltrove(db::Connection& conn, long idAttivita, long codGiustificativo,
                          double nuovoImportoEuro, bool confermato);

// Brings the activity's flat-rate share to `tettoEuro` inside the caller's transaction:
// QuotaParteEuro = tetto, QuotaParte = tetto x 1936.27 to units when the cap is above 0,
// the flat-rate share deleted otherwise.
void AdeguaQuotaForfait(db::Connection& conn, long idAttivita, double tettoEuro);

// What the "Calcola 20% Costi Diretti" command needs of the form and the working state.
struct DatiCalcolaTetto {
  long idAttivita = 0;
  std::string sceltaForfaitPratica;  // gSceltaForfaitPratica
  int codDiret = 0;
  std::string annGest;
  bool consuntivoStampato = false;
  bool r1Stampato = false;
};
// The command: informs, or asks and raises the flat-rate share to the cap (never lowers
// it). Fatto when the share was raised (the form re-queries and says so through this
// routine's closing message), Rinunciato when the user said No, Rifiutato for every
// information-only ending.
EsitoQuota CalcolaTettoForfait(db::Connection& conn, const DatiCalcolaTetto& dati);

}  // namespace vordan::shares
