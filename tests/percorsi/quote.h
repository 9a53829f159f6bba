#pragma once
// Cost shares for the roads that need a dossier with shares (export, prints, maintenance):
// saved through the program's own save of a share by activity, as its form saves them.
#include <string>

#include "percorso.h"

namespace vordan::percorsi {

// A share of `euro` ("1000,00") of the document `progr` on the activity `idAttivita`, on
// the first expense item of the working directive that is no CIF item and its first
// sub-item. Asserts that it was saved.
void quotaSuAttivita(Percorso& percorso, const std::string& progr, long idAttivita,
                     const std::string& euro);

// The working dossier with the demo documents entered through the register, and a share
// of each ordinary document and of the credit note on the dossier's first activity.
void praticaConDocumentiEQuote(Percorso& percorso);

}  // namespace vordan::percorsi
