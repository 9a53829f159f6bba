#include "database/generazioni_gruppi.h"
#include "database/struttura_34x_cup.h"

namespace vordan::database {

std::vector<SegnoStruttura> segniStruttura34xCUP() { return {}; }

bool AggiornaStrutturaDirettiva(db::Connection&) { return true; }
bool AggiornaStrutturaSottoVoci(db::Connection&) { return true; }
bool AggiornaStrutturaPartnerDelega(db::Connection&) { return true; }
bool AggiornaStrutturaDB351(db::Connection&) { return true; }
bool AggiornaStrutturaDB353(db::Connection&) { return true; }
bool AggiornaStrutturaDB355(db::Connection&) { return true; }
bool AggiornaStrutturaDB356(db::Connection&) { return true; }
bool AggiornaStrutturaCorsiCUP(db::Connection&) { return true; }

}  // namespace vordan::database
