#pragma once
// (placeholder: refresh of downloaded dossiers)

namespace vordan::dossiers {

// Shows FrmListPratAggiorna modally.
void MostraFrmListPratAggiorna();

}  // namespace vordan::dossiers
