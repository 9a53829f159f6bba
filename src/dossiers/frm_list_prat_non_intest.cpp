#include "dossiers/frm_list_prat_non_intest.h"

namespace vordan::dossiers {
void MostraFrmListPratNonIntest() {}
}  // namespace vordan::dossiers
