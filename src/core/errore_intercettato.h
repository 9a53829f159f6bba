#pragma once
// What an error trap reads of the failure it caught: its number and description, for the
// messages that report them. Call it inside a catch block.
#include <string>

namespace vordan {

struct ErroreIntercettato {
  long numero = 0;
  std::string descrizione;
};

// A RuntimeError (database errors included) gives its own number and description; any
// other exception is reported as an internal error (51, or 7 when memory ran out). The end
// of the program (forms::EndProgram) is rethrown, so no trap can swallow it.
ErroreIntercettato erroreCorrente();

}  // namespace vordan
