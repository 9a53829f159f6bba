#pragma once
// The notice of documents whose partner can no longer be chosen, given by the start-up (every
// dossier) and by the choice of the working dossier (that dossier).
#include <string>

namespace vordan {

// Writes the partner report of `numPratica` ("" for every dossier) and, when it lists
// documents, tells the user to correct them; answers whether it did.
bool AvvisaPartnerNonSelezionabili(const std::string& numPratica);

}  // namespace vordan
