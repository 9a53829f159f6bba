#pragma once
// (placeholder: list of dossiers of another lead operator)

namespace vordan::dossiers {

// Shows FrmListPratNonIntest modally.
void MostraFrmListPratNonIntest();

}  // namespace vordan::dossiers
