#include "dossiers/frm_list_prat_aggiorna.h"

namespace vordan::dossiers {
void MostraFrmListPratAggiorna() {}
}  // namespace vordan::dossiers
