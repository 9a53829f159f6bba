#include "database/generazioni_gruppi.h"
#include "database/struttura_310_334.h"

namespace vordan::database {

std::vector<SegnoStruttura> segniStruttura310_334() { return {}; }

bool AggiungiCampiDB310(db::Connection&) { return true; }
bool CreaQueryDB310(db::Connection&) { return true; }
bool AggiornaStrutturaDB320(db::Connection&) { return true; }
bool AggiornaStrutturaDB330(db::Connection&) { return true; }
bool AggiornaStrutturaDB332(db::Connection&) { return true; }
bool AggiornaStrutturaDB334(db::Connection&) { return true; }

}  // namespace vordan::database
