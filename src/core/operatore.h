#pragma once
// The operator of this installation, loaded from the database once per start.

namespace vordan {

// Sets gGrupOpe, gOperatore and gDenominazione from the first row of Operatore. The program
// cannot go on without an operator and its installation number: an empty table, an
// operator without its Installazione row, or a database that cannot be read, closes the
// splash screen, says so and ends the program.
void LeggiOperatore();

}  // namespace vordan
