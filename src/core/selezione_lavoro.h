#pragma once
// The working selection (operator, directive, management year, dossier). Section
// Impostazioni of the settings file is the only road by which a chosen dossier becomes
// the working one: whoever changes the selection writes the keys there and calls
// LeggiImpostazioni.
#include <string>
#include <string_view>
#include <vector>

namespace vordan {

// Restores the selection saved in [Impostazioni], checks it against the database and sets
// the working-state variables (gGrupOpe, gOperatore, gDenominazione, gCodDiret, gAnnGest,
// gAnnoFormativo, gDirettivaMultiop, gValuta, gNumPratica, gNumDetermina, gDataDetermina,
// gTipoAttRendiconto, gPraticaCaricata). A selection in force has its operator written
// back. A selection that does not fit the database, or any error while restoring it,
// empties the five keys after saying so and ends the program.
void LeggiImpostazioni();

// The working directive's report activity types as an SQL list: ( 'a', 'b' ); " )" when
// the directive lists none. A failure is reported (number - description) and the list
// built so far comes back: "" when the directive-year has no row.
std::string LeggiTipoAttRendiconto();

// The type letters of a list made by LeggiTipoAttRendiconto, so that they can be bound as
// parameters. A text that is not such a list, or lists no type, raises error 3001.
std::vector<std::string> TipiAttRendiconto(std::string_view lista);

}  // namespace vordan
