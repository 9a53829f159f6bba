#pragma once
// Trasmis ("Esportazione Giustificativi e Quote Parte"): the export window of the working
// dossier. "Avvia export" writes the transmission file into a folder the user picks; in
// developer mode "Exp ProForma" writes the pro-forma file the same way (comando_export.h).
// The window stays open after an export; only "Esci" closes it.

namespace vordan::transmission {

// Shows Trasmis modally and returns when the user has closed it.
void MostraTrasmis();

}  // namespace vordan::transmission
