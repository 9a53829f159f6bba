#pragma once
// The dossier list window: on its first activation it asks for the credentials and the
// identity token and lists the operator's dossiers (credentials left without an address
// close it at once, quietly); Scarica downloads the chosen one and loads it, then the
// window closes. One window serves the own dossiers (FrmListPrat) and those of another lead
// operator (FrmListPratNonIntest), which differ in the list service, the order of their
// request steps, the reply check, the loading and the help topic.
#include "dossiers/tabelle_scarico.h"

namespace vordan::dossiers {

// Shows the list window of `modulo` modally, on the daily connection.
void MostraListaPratiche(ModuloScarico modulo);

// Shows FrmListPrat modally.
void MostraFrmListPrat();

}  // namespace vordan::dossiers
