#pragma once
// Opening the database at start-up: its location, the connection in the installation's
// mode, the stages that run on every start (settings completion, reference tables,
// start-up checks, date format, course-data check), the help file and the server address.

namespace vordan {

class Avvio;

// On return the daily connection is open. Ends the program when the database cannot be
// used.
void ApriAggiornaDB(Avvio& avvio);

}  // namespace vordan
