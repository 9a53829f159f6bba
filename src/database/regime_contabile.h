#pragma once
// The installation's accounting regime and the operator's CIF choice, kept in the rows of
// Operatore, and the CIF year selected in the settings file: read into the working state
// at every start and again after the operator has been installed or updated.

namespace vordan::db {
class Connection;
}

namespace vordan::database {

// Sets gRegimeContabile and gSceltaForfaitOperatore from the first operator row (Null gives
// ""; no row leaves the regime "" and the choice as it was) and gAnnualitaCIF from the
// settings file (section Versione320). Any failure (a missing column, an unreadable
// settings file) leaves gRegimeContabile "" and says nothing; what was not read yet keeps
// its value.
void LeggiRegimeContabile(db::Connection& connessione);

}  // namespace vordan::database
