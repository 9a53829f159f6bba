#pragma once
// The list of the dossiers of another lead operator in which the operator takes part: the
// dossier list window in its variant for those dossiers (frm_list_prat.h).

namespace vordan::dossiers {

// Shows FrmListPratNonIntest modally.
void MostraFrmListPratNonIntest();

}  // namespace vordan::dossiers
