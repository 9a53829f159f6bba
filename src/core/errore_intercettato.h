#pragma once
// What an error trap reads of the failure it caught: its number and description, for the
// messages that report them. Call it inside a catch block.
#include <string>
#include <string_view>

namespace vordan {

struct ErroreIntercettato {
  long numero = 0;
  std::string descrizione;
};

// A RuntimeError (database errors included) gives its own number and description; any
// other exception is reported as an internal error (51, or 7 when memory ran out). The end
// of the program (forms::EndProgram) is rethrown, so no trap can swallow it.
ErroreIntercettato erroreCorrente();

// "Errore <number>\r\n<description>": how the traps show what they caught.
std::string TestoErrore(const ErroreIntercettato& errore);

// That text in a critical message with OK, under the title given (none: the program's).
void MostraErrore(const ErroreIntercettato& errore, std::string_view titolo = {});

}  // namespace vordan
