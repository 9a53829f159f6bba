#pragma once
// What a requesting window keeps of its transfers: written by its transfer handler, read by
// the request after its wait loop.
#include <optional>
#include <string>

namespace vordan {

struct StatoRichiesta {
  std::string risposta;            // the reply buffer, emptied before every request
  // Neither true nor false until the window's first transfer ends (counts as not
  // completed); true after a complete reply, false after a connection error.
  std::optional<bool> completata;
  long codiceErrore = 0;           // the transfer's error code; 0 after a complete reply
  bool fineDati = false;           // the reply has been read to its empty piece

  bool riuscita() const { return completata.value_or(false); }
};

}  // namespace vordan
