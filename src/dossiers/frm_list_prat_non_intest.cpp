/*
 * Opens the dossier list window in its variant for another lead operator's dossiers.
 */
#include "dossiers/frm_list_prat_non_intest.h"

#include "dossiers/frm_list_prat.h"

namespace vordan::dossiers {

void MostraFrmListPratNonIntest() { MostraListaPratiche(ModuloScarico::NonIntestatario); }

}  // namespace vordan::dossiers
