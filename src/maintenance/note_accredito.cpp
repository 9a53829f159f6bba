#include "maintenance/note_accredito.h"

namespace vordan::maintenance {

void ControllaNoteAccredito(db::Connection&) {}

}  // namespace vordan::maintenance
