#pragma once
// The refresh window of downloaded dossiers (FrmListPratAggiorna): lists the dossiers of
// the working list (aggiorna_dati_corsi.h) and, on "Scarica", asks the course-data service
// for each in turn, through the bridge, and writes the replies into Corsi.

namespace vordan::dossiers {

// Shows FrmListPratAggiorna modally, on the working connection.
void MostraFrmListPratAggiorna();

}  // namespace vordan::dossiers
