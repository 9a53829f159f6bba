#include "dossiers/frm_list_prat.h"

namespace vordan::dossiers {
void MostraFrmListPrat() {}
}  // namespace vordan::dossiers
