#include "database/generazioni_gruppi.h"
#include "database/struttura_260_310.h"

namespace vordan::database {

std::vector<SegnoStruttura> segniStruttura260_310() { return {}; }

bool VerificaStrutturaDB260(db::Connection&) { return true; }
bool AggiornaStrutturaDB260(db::Connection&) { return true; }
bool AggiornaStrutturaDB310(db::Connection&) { return true; }
void VerificaStrutturaDB(db::Connection&) {}

}  // namespace vordan::database
