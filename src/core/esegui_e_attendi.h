#pragma once
// An external program (the text editor on a report list) run while the program waits,
// its windows still answering. The program is started with its arguments as a list: no
// shell reads them, so a path with blanks, quotes, ";" or "$" reaches it as it is.
#include <string>
#include <vector>

namespace vordan {

// Runs the program with these arguments and returns when it has ended. Always False, as
// its callers expect. A program that cannot start raises RuntimeError 53 to the caller.
// The system editor ("notepad") is the program's own text viewer here: its arguments,
// joined by blanks, name the file shown (VisualizzaTestoEAttendi), and the call returns
// when the viewer is closed; a file it cannot read raises its error.
bool EseguiProgrammaEAttendi(const std::string& programma,
                             const std::vector<std::string>& argomenti);

// The same for a command line as the program writes it: words separated by blanks, a
// part in double quotes kept whole (blanks included, the quotes dropped), `""` an empty
// argument. Nothing else is special: no shell ever sees the line. The window style the
// callers may pass has no meaning for the desktop here.
bool EseguiEAttendi(const std::string& rigaComando, int stileFinestra = 1);

// The words of a command line, split as EseguiEAttendi splits them.
std::vector<std::string> DividiRigaComando(const std::string& rigaComando);

}  // namespace vordan
