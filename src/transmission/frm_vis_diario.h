#pragma once
// frmVisDiario ("Diario delle trasmissioni"): the uploads of the working dossier, or all of
// them, in a read-only grid.

namespace vordan::transmission {

// Shows the diary modally and returns when the user has closed it.
void MostraDiarioTrasmissioni();

}  // namespace vordan::transmission
