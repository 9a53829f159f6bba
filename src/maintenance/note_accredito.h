#pragma once
// The credit notes that name no invoice: older versions let them be stored. The structure
// upgrade lists them in a file the user reads, then removes them with the user's consent;
// without it the program ends, the notes untouched.

namespace vordan::db {
class Connection;
}

namespace vordan::maintenance {

// The address the help desk answers at, named where the user is told to ask for help.
inline constexpr const char* IndirizzoAssistenza = "assistenza.vordan@regione.it";

// Works on the exclusive structure connection `connessione`. Nothing happens when no
// credit note lacks its invoice; otherwise the list file "AnomalieNoteAccredito" in the
// program folder is written and shown, and the user is asked: Yes deletes those notes
// (their cost shares go with them through the cascading relation), No closes
// `connessione` and ends the program. A list that cannot be shown is reported and the
// question is asked all the same; errors of the engine or of writing the file are raised.
void ControllaNoteAccredito(db::Connection& connessione);

}  // namespace vordan::maintenance
