#pragma once
// (placeholder: own-dossier list form)

namespace vordan::dossiers {

// Shows FrmListPrat modally.
void MostraFrmListPrat();

}  // namespace vordan::dossiers
