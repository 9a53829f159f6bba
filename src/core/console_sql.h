#pragma once
// The developer's SQL console: under the command line "DEBUG" only, a statement typed or
// pasted by the developer runs on the daily connection (to force data while testing).

namespace vordan {

// Asks for one statement (the last one typed, or an example, offered) and runs it on
// gConnessione. A statement that fails is offered again to be corrected; an empty answer
// (Cancel) ends the console at any point. Does nothing outside "DEBUG".
void ConsoleSQLDebug();

}  // namespace vordan
