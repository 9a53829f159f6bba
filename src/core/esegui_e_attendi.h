#pragma once
// An external program (the text editor on a report list) run while the program waits,
// its windows still answering.
#include <string>

namespace vordan {

// Runs the command line and returns when it has ended. Always False, as its callers
// expect. A command that cannot start raises RuntimeError 53 to the caller. The window
// style the callers may pass has no meaning for the desktop here.
bool EseguiEAttendi(const std::string& rigaComando, int stileFinestra = 1);

}  // namespace vordan
